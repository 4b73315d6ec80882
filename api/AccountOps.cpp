// Account and game operations, the start report, and the signed addresses for the browser.
#include "api/CommonUtils.h"
#include "api/WebAddress.h"
#include "platform/DebugLog.h"
#include "platform/Shell.h"

bool CCommonUtils::StartBox(std::string& answer) {
    return Exchange(REQUEST_STAT, SignedQuery("stat.start", {}), answer);
}

int CCommonUtils::Login(const std::string& userName, const std::string& password,
                        const std::string& ssid, std::string& answer) {
    // By RequestFromServer's contract an exchange that sends nothing leaves the caller's text as
    // it was. Emptying it here keeps an earlier answer from being read as the result of this
    // login.
    answer.clear();
    const std::string query =
        ssid.empty() ? SignedQuery("user.login", {{"userName", userName}, {"password", password}})
                     : SignedQuery("user.login", {{"ssid", ssid}});
    // Exchange yields a bool, so the int is 1 or 0 and the -1 of RequestFromServer never comes
    // out. The other int operations rely on the same conversion.
    return Exchange(REQUEST_LOGIN, query, answer);
}

int CCommonUtils::Register(const std::string& userName, const std::string& password,
                           std::string& answer) {
    return Exchange(REQUEST_REGISTER,
                    SignedQuery("user.reg", {{"userName", userName}, {"password", password}}),
                    answer);
}

int CCommonUtils::ChechUserExist(const std::string& userName, std::string& answer) {
    return Exchange(REQUEST_USER_EXIST, SignedQuery("user.exist", {{"userName", userName}}),
                    answer);
}

int CCommonUtils::GetPrivileIco(const std::string& ssid, std::string& answer) {
    return Exchange(REQUEST_PRIVILEGE_ICONS, SignedQuery("user.getPrivileIco", {{"ssid", ssid}}),
                    answer);
}

int CCommonUtils::GetUserInfo(const std::string& ssid, std::string& answer) {
    return Exchange(REQUEST_USER_INFO, SignedQuery("user.info", {{"ssid", ssid}}), answer);
}

// The body is dropped, so the result tells only that a non-empty answer came. A refusal such as
// {"error":"5"} still counts as 1, and a caller that needs the verdict cannot get it from here.
int CCommonUtils::GetUserSign(const std::string& ssid) {
    std::string answer;
    return Exchange(REQUEST_USER_SIGN, SignedQuery("user.sign", {{"ssid", ssid}}), answer);
}

int CCommonUtils::GetUserUpdateOnlineTime(const std::string& ssid) {
    std::string answer;
    return Exchange(REQUEST_ONLINE_TIME, SignedQuery("user.updateOnlineTime", {{"ssid", ssid}}),
                    answer);
}

int CCommonUtils::AddGameServer(const std::string& ssid, const std::string& server_id,
                                std::string& answer) {
    return Exchange(REQUEST_ADD_GAME_SERVER,
                    SignedQuery("user.addGameServer", {{"ssid", ssid}, {"server_id", server_id}}),
                    answer);
}

// The caller's tail takes the place of the common block (and so of the signature): it is a ready
// query fragment and goes on the wire as it is.
int CCommonUtils::PalyGameServer(const std::string& ssid, const std::string& server_id,
                                 const std::string& tail) {
    // OwnFields alone is used, so no common fields are gathered and nothing is signed here, but
    // the ssid is still registered for masking in the log. With ssid "S" and server "7" the query
    // is "action=user.playGame&ssid=S&server_id=7&" and then the tail; the '&' is added for an
    // empty tail too.
    const std::string query =
        OwnFields("user.playGame", {{"ssid", ssid}, {"server_id", server_id}}) + '&' + tail;
    std::string answer;
    return Exchange(REQUEST_PLAY_GAME, query, answer);
}

int CCommonUtils::GetUserPlayServer(const std::string& ssid, std::string& answer) {
    return Exchange(REQUEST_PLAYED_SERVERS, SignedQuery("user.playedServer", {{"ssid", ssid}}),
                    answer);
}

int CCommonUtils::GetUserGameList(const std::string& ssid) {
    std::string answer;
    // The request type is the one GetUserPlayServer uses, though the action differs. Whatever is
    // kept by type, such as a hold in ExchangeHolds, therefore covers both operations.
    return Exchange(REQUEST_PLAYED_SERVERS, SignedQuery("user.gamelist", {{"ssid", ssid}}), answer);
}

int CCommonUtils::GetRecentServerList(const std::string& ssid, std::string& answer) {
    return Exchange(REQUEST_SERVER_LIST, SignedQuery("user.serverList", {{"ssid", ssid}}), answer);
}

bool CCommonUtils::SendCloseInfo(const std::string& ssid, std::string& answer) {
    return Exchange(REQUEST_CLOSE, SignedQuery("user.closeBox", {{"ssid", ssid}}), answer);
}

bool CCommonUtils::OpenURL(const std::string& url, const std::string& ssid, std::string&) {
    // The browser makes this request, so it does not pass the address check in HttpGet; the API
    // base has to be tested here, before the signed address is built. A refusal is the one case
    // that returns false.
    if (const std::string refusal = api::ApiBaseRefusal(); !refusal.empty()) {
        platform::DebugOutput("orvix.api", refusal);  // the address would carry the token
        return false;
    }
    // The target is only a field's value inside the API address, encoded and signed like the
    // others. The true that follows says that the address was handed over, not that a page opened,
    // and the answer parameter is left untouched.
    platform::OpenUrl(GetAPI() + "?" + SignedQuery("user.openUrl", {{"url", url}, {"ssid", ssid}}));
    return true;
}

std::string CCommonUtils::GetGameServerURL(const std::string& ssid) {
    // OwnFields puts the action first, so the first '&' is the one right after it:
    // "action=user.gameServers&ssid=S&reqTime=..." is cut to "&ssid=S&reqTime=...". The ssid field
    // follows even when its value is empty, so the '&' is always found. The signature was made
    // with the action in the map, which is why the whole query is built before the cut.
    const std::string query = SignedQuery("user.gameServers", {{"ssid", ssid}});
    // The list address already carries "action=user.gameServers"; the rest of the query follows.
    return GameServerListAddress() + query.substr(query.find('&'));
}
