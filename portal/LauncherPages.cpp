/*
 * Builds two HTML pages whose buttons call functions that the host program offers on
 * window.external. Both pages put the same helper script in front of their own and return the
 * finished page through HtmlPage and HtmlAnswer. The helper looks up the element with id "state",
 * so each page body has to contain one. Query values enter the script only as literals made by
 * JsString.
 */
#include "portal/LauncherPages.h"

#include <json/json.h>

#include "portal/Html.h"

namespace portal {
namespace {

// A JavaScript string literal that can sit inside a script block.
std::string JsString(const std::string& text) {
    // Takes a C string, so the text ends at its first NUL byte.
    std::string quoted = Json::valueToQuotedString(text.c_str());
    std::string safe;
    for (char c : quoted) {
        // A value holding "</script>" would otherwise end the script block early. The script
        // engine reads the escape back as the same character.
        safe += c == '<' ? std::string("\\u003c") : std::string(1, c);
    }
    return safe;
}

// The slice drops the first argument, the function's name, and hands the rest on as a real array.
constexpr std::string_view kCallScript = R"js(
function callLauncher(name) {
  var ext = window.external;
  if (!ext || typeof ext[name] !== 'function') {
    document.getElementById('state').textContent = '请在 Orvix 启动器中打开本页';
    return false;
  }
  ext[name].apply(ext, Array.prototype.slice.call(arguments, 1));
  return true;
}
)js";

}  // namespace

HttpAnswer PopupPage() {
    const std::string body =
        "<header><h1>活动详情</h1><span class=\"who\">Orvix</span></header><main>"
        "<section class=\"card\"><h2>新服礼包</h2><p>登录新服即可领取新手礼包和双倍经验卡。</p>"
        "<p><button id=\"close\" onclick=\"closePopup()\">关闭</button> "
        "<span id=\"state\" class=\"muted\"></span></p></section></main>";
    const std::string script =
        std::string(kCallScript) + "function closePopup() { callLauncher('tovix_close'); }\n";
    return HtmlAnswer(HtmlPage("活动详情", body, script));
}

HttpAnswer FlashPage(const QueryFields& query) {
    const std::string body =
        "<header><h1>精彩动画</h1><span class=\"who\">Orvix</span></header><main>"
        "<section class=\"card\"><h2>开服庆典</h2><p>点击按钮观看开服庆典动画。</p>"
        "<p><button id=\"play\" onclick=\"playFlash()\">播放动画</button> "
        "<span id=\"state\" class=\"muted\"></span></p></section></main>";
    std::string arguments;
    for (const char* name : {"movie", "query", "width", "height", "seconds"}) {
        // The order of the list is the order of the call's parameters, so it must stay as the
        // launcher's function expects it.
        arguments += (arguments.empty() ? "" : ", ") + JsString(query.Get(name));
    }
    std::string script = std::string(kCallScript) +
                         "function playFlash() {\n"
                         "  callLauncher('tovix_playFlash', " +
                         arguments +
                         ");\n"
                         "  document.getElementById('state').textContent = '动画已结束';\n"
                         "}\n";
    // For runs that cannot click into the page: the movie plays as the page loads.
    if (query.Get("autoplay") == "1") {
        script += "playFlash();\n";
    }
    return HtmlAnswer(HtmlPage("精彩动画", body, script));
}

}  // namespace portal
