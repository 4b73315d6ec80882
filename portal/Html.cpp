/*
 * Provides the frame shared by the portal's HTML pages: escaping of text, the document with its
 * built-in style, and the answer that carries it. A page is put together in that order, with
 * HtmlEscape applied to the pieces, HtmlPage joining them and HtmlAnswer adding status and content
 * type.
 */
#include "portal/Html.h"

namespace portal {
namespace {

// RGB(29,160,227) is the portal's blue, RGB(244,244,244) its background.
constexpr std::string_view kStyle = R"css(
* { box-sizing: border-box; }
html, body { margin: 0; height: 100%; }
body { background: #f4f4f4; color: #555; overflow: hidden;
       font: 13px "Microsoft YaHei", "微软雅黑", "Noto Sans CJK SC", sans-serif; }
header { background: #1da0e3; color: #fff; padding: 10px 16px; display: flex;
         align-items: center; justify-content: space-between; }
header h1 { font-size: 16px; margin: 0; font-weight: bold; }
header .who { font-size: 12px; opacity: .9; }
main { padding: 4px 12px; height: calc(100% - 44px); overflow-y: auto; }
.card { background: #fff; margin: 8px 0; padding: 10px 14px; border-radius: 4px;
        box-shadow: 0 1px 2px rgba(0, 0, 0, .08); }
.card h2 { font-size: 14px; color: #1da0e3; margin: 0 0 8px; }
.numbers span { display: inline-block; margin-right: 18px; }
.numbers b { color: #1da0e3; }
table { width: 100%; border-collapse: collapse; }
td { padding: 6px 4px; border-top: 1px solid #eee; }
td.time { color: #999; width: 112px; white-space: nowrap; }
td.act { text-align: right; width: 96px; }
.muted { color: #999; }
.tag { color: #1b8e4f; }
button { background: #1da0e3; color: #fff; border: 0; border-radius: 3px; padding: 4px 12px;
         cursor: pointer; font: inherit; }
button:hover { background: #1690cf; }
button.ghost { background: #fff; color: #1da0e3; border: 1px solid #1da0e3; }
#notice { position: fixed; left: 50%; bottom: 14px; transform: translateX(-50%);
          background: rgba(29, 160, 227, .95); color: #fff; padding: 6px 14px;
          border-radius: 3px; display: none; }
a { color: #1da0e3; text-decoration: none; }
)css";

}  // namespace

// Replaces both kinds of quotes as well, so the result fits into a quoted attribute as well as
// between tags. Each character is read once, so the "&" of an inserted entity is not escaped
// again; text that is already escaped would be, turning "&lt;" into "&amp;lt;".
std::string HtmlEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                // UTF-8 text passes through unchanged, because bytes of its multi-byte characters
                // never equal one of the ASCII characters above.
                escaped.push_back(c);
        }
    }
    return escaped;
}

// Only the title is escaped here. Body and script are inserted as they are, so callers must escape
// the values they put into them, as ProfileCard does with the nickname.
std::string HtmlPage(std::string_view title, std::string_view body, std::string_view script) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<title>" + HtmlEscape(title) + "</title>\n<style>";
    page += kStyle;
    page += "</style>\n</head>\n<body>\n";
    page += body;
    // The script comes after the body, so the elements it looks up by id already exist when it
    // runs. An empty script leaves out the tag altogether.
    if (!script.empty()) {
        page += "\n<script>\n";
        page += script;
        page += "\n</script>";
    }
    page += "\n</body>\n</html>\n";
    return page;
}

HttpAnswer HtmlAnswer(std::string page, int status) {
    HttpAnswer answer;
    answer.status = status;
    answer.contentType = "text/html; charset=utf-8";
    // The page is taken by value and moved, so a caller passing a temporary causes no copy of the
    // text.
    answer.body = std::move(page);
    return answer;
}

}  // namespace portal
