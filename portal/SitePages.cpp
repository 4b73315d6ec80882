/*
 * Answers the site's HTML pages from fixed texts, the server feed and the query. SitePage matches
 * the index and the forum by their exact paths, then takes the name after "/pages/". Names with
 * code of their own are tried before the kPages table, and whatever is left gets a 404 page. Most
 * answers are built by putting cards into one common frame.
 */
#include "portal/SitePages.h"

#include "portal/Feeds.h"
#include "portal/Html.h"
#include "portal/LauncherPages.h"

namespace portal {
namespace {

// One fixed page: name is the path part after "/pages/". The text, and the title in the index
// links, go into the markup unescaped, so both must be valid HTML as written.
struct PageText {
    const char* name;
    const char* title;
    const char* text;
};

constexpr PageText kPages[] = {
    {"find_pwd", "找回密码", "请输入注册时绑定的邮箱或手机号，我们会把重置密码的链接发送给您。"},
    {"change_pwd", "修改密码", "为了账号安全，请定期修改密码，不要与其他网站使用相同的密码。"},
    {"change_face_log", "更换头像", "选择一张喜欢的图片作为您的头像，支持 PNG、JPG 和 GIF。"},
    {"privile_help", "特权说明", "会员特权、每日礼包和充值返利等特权会显示在启动器的资料栏里。"},
    {"exchange", "兑换中心", "Orvix币可以兑换各款游戏的元宝和礼包。"},
    {"pay", "充值中心", "选择充值金额和支付方式，充值成功后Orvix币立即到账。"},
    {"privilege", "特权详情", "开通会员即可享受专属礼包、双倍经验和专属客服等特权。"},
    {"news", "新闻公告", "新服开启、版本更新和活动公告都会在这里发布。"},
};

// Only the heading is escaped; html is inserted as it is, so the caller must escape variable parts
// in it.
std::string Card(const std::string& heading, const std::string& html) {
    return "<section class=\"card\"><h2>" + HtmlEscape(heading) + "</h2>" + html + "</section>";
}

std::string Frame(const std::string& title, const std::string& cards) {
    // HtmlPage gets the title as plain text; the escaped form is only for the heading built here.
    return HtmlPage(title, "<header><h1>" + HtmlEscape(title) +
                               "</h1><span class=\"who\">Orvix</span></header>\n<main>" + cards +
                               "</main>");
}

HttpAnswer PlayPage(const PortalSettings& settings, const Scenario& scenario,
                    const QueryFields& query, std::time_t now) {
    const std::string id = query.Get("server_id");
    // A server list in the scenario replaces the default one. The argument of value_or is
    // evaluated either way, so the default feed is built even when it is not used.
    const Json::Value feed = scenario.servers.value_or(DefaultServers(settings.origin, now));
    const Json::Value server = FindServer(feed, id);
    if (!server.isObject()) {
        // The id comes from the request and goes into the body of the card, hence the escaping.
        return HtmlAnswer(Frame("进入游戏", Card("没有找到服务器", "<p>服务器 " + HtmlEscape(id) +
                                                                       " 不存在或已合服。</p>")),
                          404);
    }
    const std::string title = TextMember(server, "gamename") + " " + TextMember(server, "name");
    return HtmlAnswer(Frame(
        title, Card("正在进入游戏", "<p>欢迎来到 " + HtmlEscape(title) + "，祝您游戏愉快！</p>")));
}

HttpAnswer IndexPage(const PortalSettings& settings) {
    std::string links = "<ul>";
    // A new row in kPages gets its link here and its page in SitePage without further code;
    // "play", "popup" and "flash" are not in the table and so are not listed.
    for (const auto& page : kPages) {
        links +=
            "<li><a href=\"/pages/" + std::string(page.name) + "\">" + page.title + "</a></li>";
    }
    links += "<li><a href=\"/bbs/\">论坛</a></li></ul>";
    return HtmlAnswer(Frame(
        "Orvix 参考门户",
        Card("接口地址", "<p>" + HtmlEscape(settings.origin) + "/api/</p>") + Card("页面", links)));
}

}  // namespace

HttpAnswer SitePage(const PortalSettings& settings, const Scenario& scenario,
                    const std::string& path, const QueryFields& query, std::time_t now) {
    if (path == "/") {
        return IndexPage(settings);
    }
    if (path == "/bbs" || path == "/bbs/") {
        return HtmlAnswer(Frame("Orvix 论坛", Card("热门话题",
                                                   "<p>新服攻略、活动讨论和玩家交流，"
                                                   "欢迎来坐坐。</p>")));
    }
    const std::string prefix = "/pages/";
    // "/pages/news" gives "news"; a path without the prefix, or with nothing after it, gives an
    // empty name, which matches no page and ends at the 404.
    const std::string name =
        path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : std::string();
    // This name and the next two win over the table, so a kPages row with one of them would be
    // linked but not shown.
    if (name == "play") {
        return PlayPage(settings, scenario, query, now);
    }
    if (name == "popup") {
        return PopupPage();
    }
    if (name == "flash") {
        return FlashPage(query);
    }
    for (const auto& page : kPages) {
        if (name == page.name) {
            return HtmlAnswer(
                Frame(page.title, Card(page.title, "<p>" + std::string(page.text) + "</p>")));
        }
    }
    return HtmlAnswer(Frame("页面不存在", Card("404", "<p>没有这个页面。</p>")), 404);
}

}  // namespace portal
