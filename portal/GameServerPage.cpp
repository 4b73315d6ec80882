/*
 * Builds the game-server page for signed-in and signed-out visitors alike. The ssid selects the
 * account, and the feed and the account's stored servers are reduced to plain text members and
 * embedded as the script's "data" object. The HTML holds only the cards and empty tables; the
 * script fills in the rows in the browser. A missing or unknown ssid is not an error here but
 * leads to the welcome card.
 */
#include "portal/Actions.h"
#include "portal/Feeds.h"
#include "portal/GameServerScript.h"
#include "portal/Html.h"

namespace portal {
namespace {

constexpr const char* kServerMembers[] = {"gamename", "site",  "open_time", "name",
                                          "play_url", "quhao", "id",        "fuwuqi"};

// Only text members reach the page, whatever a scenario put into the feed.
Json::Value PageServer(const Json::Value& server) {
    Json::Value clean(Json::objectValue);
    for (const char* member : kServerMembers) {
        // Every member is set, with "" for what is missing or not text, so the script can use them
        // without checking for undefined.
        clean[member] = TextMember(server, member);
    }
    return clean;
}

Json::Value PageServers(const Json::Value& feed) {
    Json::Value servers(Json::arrayValue);
    for (const auto& server : feed) {
        // Entries that are not objects are skipped; they would otherwise become rows of blanks.
        if (server.isObject()) {
            servers.append(PageServer(server));
        }
    }
    return servers;
}

Json::Value MyServers(const ActionContext& context, const Account& account,
                      const Json::Value& feed) {
    Json::Value mine(Json::arrayValue);
    for (const auto& id : context.store.Servers(account.id, false)) {
        Json::Value server = FindServer(feed, id);
        if (!server.isObject()) {
            server = Json::Value(Json::objectValue);
            // The opening time stays unset and PageServer turns it into "". The script then shows
            // no time and offers the play button at once.
            server["id"] = id;
            server["name"] = "服务器 " + id;
            server["play_url"] = context.settings.origin + "/pages/play?server_id=" + id;
        }
        mine.append(PageServer(server));
    }
    return mine;
}

std::string ProfileCard(const Account& account) {
    const Level level = LevelFor(account.experience);
    std::string card = "<section class=\"card\"><h2>我的资料</h2><div class=\"numbers\">";
    // The nickname is the only free text in this card and has to be escaped; the other values are
    // numbers.
    card += "<span>昵称 <b>" + HtmlEscape(account.nickName) + "</b></span>";
    card += "<span>Orvix币 <b>" + std::to_string(account.coin) + "</b></span>";
    card += "<span>积分 <b>" + std::to_string(account.integral) + "</b></span>";
    card += "<span>等级 <b>" + std::to_string(level.level) + "</b></span></div>";
    card +=
        "<p><button onclick=\"refreshProfile()\">刷新资料</button> "
        "<button class=\"ghost\" onclick=\"openPage(data.links.privile_help)\">特权说明"
        "</button> <button class=\"ghost\" onclick=\"openPage(data.links.pay)\">充值"
        "</button></p></section>";
    // The "mine" table exists only in this card, so the script finds none when nobody is signed in
    // and skips it.
    card += "<section class=\"card\"><h2>我的服务器</h2><table id=\"mine\"></table></section>";
    return card;
}

std::string WelcomeCard(bool expired) {
    std::string card = "<section class=\"card\"><h2>欢迎来到 Orvix 游戏中心</h2>";
    if (expired) {
        card += "<p class=\"tag\">登录已失效，请重新登录。</p>";
    }
    card +=
        "<p>登录后即可查看您的资料、玩过的服务器和开服提醒。</p>"
        "<p><button onclick=\"callLauncher('tovix_Login')\">登录</button> "
        "<button class=\"ghost\" onclick=\"callLauncher('tovix_Register')\">注册新账号"
        "</button></p></section>";
    return card;
}

}  // namespace

HttpAnswer GameServersPage(const ActionContext& context) {
    const std::string ssid = context.fields.Get("ssid");
    // An empty ssid is never looked up in the store.
    const auto account = ssid.empty() ? std::nullopt : context.store.FindByToken(ssid);
    const Json::Value feed = ServersOf(context);

    Json::Value data(Json::objectValue);
    data["signedIn"] = account.has_value();
    data["servers"] = PageServers(feed);
    // Must be an array even without an account, because the script reads its length.
    data["mine"] = account ? MyServers(context, *account, feed) : Json::Value(Json::arrayValue);
    const Json::Value config =
        context.scenario.config.value_or(DefaultConfig(context.settings.origin));
    data["links"]["privile_help"] = TextMember(config, "privile_help");
    // The config calls this "pay_url", while the page's button reads data.links.pay.
    data["links"]["pay"] = TextMember(config, "pay_url");

    const std::string who = account ? HtmlEscape(account->nickName) + "，你好" : "未登录";
    std::string body =
        "<header><h1>Orvix 游戏中心</h1><span class=\"who\">" + who + "</span></header>\n<main>";
    // The welcome card is used only without an account, so a non-empty ssid here means the token
    // was not found, and the card says that the sign-in has expired.
    body += account ? ProfileCard(*account) : WelcomeCard(!ssid.empty());
    body += "<section class=\"card\"><h2>今明开服</h2><table id=\"servers\"></table></section>";
    body += "<p id=\"hint\" class=\"muted\"></p></main>\n<div id=\"notice\"></div>";

    // The script draws the tables as soon as it runs, so "data" has to be defined ahead of it.
    std::string script = "var data = " + ScriptSafeJson(data) + ";\n";
    script += kGameServerScript;
    return HtmlAnswer(HtmlPage("Orvix 游戏中心", body, script));
}

}  // namespace portal
