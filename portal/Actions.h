#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "portal/AccountStore.h"
#include "portal/Answers.h"
#include "portal/QueryString.h"
#include "portal/Scenario.h"

namespace portal {

struct PortalSettings {
    std::string origin;  // "http://127.0.0.1:<port>", the origin of every address we hand out
    std::string signKey;
    int passwordIterations = kDefaultPasswordIterations;
};

// What one action's handler gets: the signed fields, the store and the scenario in force.
struct ActionContext {
    const PortalSettings& settings;
    AccountStore& store;
    const Scenario& scenario;
    const QueryFields& fields;
    std::time_t now;
};

using ActionHandler = HttpAnswer (*)(const ActionContext&);

// Every action of the web API by name.
const std::map<std::string, ActionHandler>& ActionTable();

// The account behind "ssid". A token that is unknown or revoked is refused with
// "ssid_check_error"; so is an empty one when the action needs a signed-in user.
struct SessionCheck {
    std::optional<Account> account;
    std::optional<HttpAnswer> refusal;
};
SessionCheck CheckSession(const ActionContext& context, bool required);

// The feeds as the scenario has them, or their defaults.
Json::Value ServersOf(const ActionContext& context);

// Handlers, one file per group.
HttpAnswer Register(const ActionContext& context);
HttpAnswer Login(const ActionContext& context);
HttpAnswer UserExist(const ActionContext& context);
HttpAnswer UserInfo(const ActionContext& context);
HttpAnswer UserSign(const ActionContext& context);
HttpAnswer UpdateOnlineTime(const ActionContext& context);
HttpAnswer CloseBox(const ActionContext& context);

HttpAnswer AddGameServer(const ActionContext& context);
HttpAnswer PlayGame(const ActionContext& context);
HttpAnswer PlayedServers(const ActionContext& context);
HttpAnswer GameList(const ActionContext& context);
HttpAnswer ServerList(const ActionContext& context);
HttpAnswer OpenUrl(const ActionContext& context);
HttpAnswer GameServersPage(const ActionContext& context);

HttpAnswer StatReport(const ActionContext& context);
HttpAnswer StatUpdate(const ActionContext& context);
HttpAnswer GetAds(const ActionContext& context);
HttpAnswer GetRemind(const ActionContext& context);
HttpAnswer GetConfig(const ActionContext& context);
HttpAnswer GetPrivileIco(const ActionContext& context);

}  // namespace portal
