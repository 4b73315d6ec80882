/*
 * Maps action names to their handlers and holds helpers for those handlers: the session check and
 * the choice between a scenario's servers and the default ones.
 */
#include "portal/Actions.h"

#include "portal/Feeds.h"

namespace portal {

const std::map<std::string, ActionHandler>& ActionTable() {
    // Built once on first use and constant from then on, so threads can read it without a lock.
    static const std::map<std::string, ActionHandler> table = {
        {"stat.start", StatReport},
        {"stat.install", StatReport},
        {"stat.uninstall", StatReport},
        {"stat.getAds", GetAds},
        {"stat.remind", GetRemind},
        {"stat.update", StatUpdate},
        {"user.getConfig", GetConfig},
        {"user.reg", Register},
        {"user.login", Login},
        {"user.exist", UserExist},
        {"user.info", UserInfo},
        {"user.getPrivileIco", GetPrivileIco},
        {"user.sign", UserSign},
        {"user.updateOnlineTime", UpdateOnlineTime},
        {"user.addGameServer", AddGameServer},
        {"user.playGame", PlayGame},
        {"user.playedServer", PlayedServers},
        {"user.gamelist", GameList},
        {"user.serverList", ServerList},
        {"user.closeBox", CloseBox},
        {"user.openUrl", OpenUrl},
        {"user.gameServers", GameServersPage},
    };
    return table;
}

// Gives an account, a refusal, or neither when the ssid is empty and not required. A caller must
// test refusal first; with required set and no refusal, account holds a value.
SessionCheck CheckSession(const ActionContext& context, bool required) {
    const std::string ssid = context.fields.Get("ssid");
    if (ssid.empty() && !required) {
        return {};
    }
    auto account = context.store.FindByToken(ssid);
    if (!account) {
        return {std::nullopt, JsonAnswer(Refusal("1", "ssid_check_error", "ssid_check_error"))};
    }
    return {std::move(account), std::nullopt};
}

Json::Value ServersOf(const ActionContext& context) {
    if (context.scenario.servers) {
        return *context.scenario.servers;
    }
    return DefaultServers(context.settings.origin, context.now);
}

}  // namespace portal
