#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <string>

#include "portal/AccountStore.h"
#include "portal/Actions.h"
#include "portal/Answers.h"
#include "portal/Scenario.h"
#include "portal/Signature.h"
#include "portal/Stopper.h"

namespace portal {

// What the request log records about one request beside its path, query and status.
struct RequestNote {
    std::string action;
    SignVariant sign = SignVariant::None;
};

// The portal without its transport: takes what arrived, decides the answer.
class Portal {
public:
    using Clock = std::function<std::time_t()>;

    Portal(
        PortalSettings settings, AccountStore& store, ScenarioState& scenario, Stopper& stopper,
        Clock clock = [] { return std::time(nullptr); });

    // GET /api/ and /api: the raw query, still percent-encoded.
    HttpAnswer Api(const std::string& rawQuery, RequestNote& note);
    // The plain pages (see SitePage); the query is read but not signed.
    HttpAnswer Page(const std::string& path, const std::string& rawQuery);
    // POST /_test/scenario and /_test/reset.
    HttpAnswer PostScenario(const std::string& body);
    HttpAnswer ResetScenario();
    // POST /_test/held: how many answers a delay or GET /_test/hold holds back right now,
    // {"held":N}, so a test knows a request has arrived without waiting for its answer.
    HttpAnswer HeldAnswers() const;
    // Answers only after holding the request for the given milliseconds (a 503 then): a download
    // that never comes, counted among the held answers.
    HttpAnswer Hold(const std::string& milliseconds);

    const PortalSettings& Settings() const { return settings_; }
    // The update announced now: the scenario's, else the default.
    UpdateAnnouncement CurrentUpdate() const;
    // Only before serving: requests read it without a lock.
    void SetOrigin(std::string origin) { settings_.origin = std::move(origin); }

private:
    HttpAnswer Dispatch(const QueryFields& fields, const std::string& action);
    std::optional<HttpAnswer> ApplyOverride(const std::string& action);

    PortalSettings settings_;
    AccountStore& store_;
    ScenarioState& scenario_;
    Stopper& stopper_;
    Clock clock_;
    std::atomic<int> held_{0};
};

// The fields every request but user.playGame carries; the first one missing, if any.
std::string MissingCommonField(const QueryFields& fields);

inline constexpr const char* kDemoUser = "demo";
inline constexpr const char* kDemoPassword = "demo123";

// The demo account with a lived-in profile; an existing one is left as it is.
bool SeedDemoAccount(AccountStore& store, int passwordIterations);

}  // namespace portal
