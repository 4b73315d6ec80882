#pragma once

#include <json/json.h>

#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "portal/Feeds.h"

namespace portal {

// How tests make one action misbehave: a status, a delay, or a body of their own.
struct ActionOverride {
    std::optional<int> status;
    int delayMs = 0;
    std::optional<std::string> body;  // exact bytes, NUL bytes included
    std::string retryAfter;           // sent as Retry-After when not empty
};

// Everything a test has changed; unset members fall back to the defaults.
struct Scenario {
    std::map<std::string, ActionOverride> actions;
    std::optional<Json::Value> servers;
    std::optional<Json::Value> notices;
    std::optional<Json::Value> ads;
    std::optional<Json::Value> privileges;
    std::optional<Json::Value> config;
    std::optional<UpdateAnnouncement> update;
};

inline constexpr int kMaxDelayMs = 600000;

// One POST to /_test/scenario, checked as a whole before anything takes effect.
struct ScenarioPatch {
    Scenario changes;  // only the members the body named are set; actions merge by name
    std::optional<std::string> revokeTokensOf;
    std::string error;  // empty when the body was accepted
};

// Reads a scenario body. A server's "open_in_minutes" becomes "open_time" relative to now, and its
// "open_at" ({"day": 1, "time": "10:00"}) the local time of that day after today.
ScenarioPatch ParseScenario(const std::string& body, std::time_t now);

// The scenario in force, shared by the request threads.
class ScenarioState {
public:
    void Merge(const Scenario& changes);
    void Reset();
    Scenario Snapshot() const;
    std::optional<ActionOverride> OverrideFor(const std::string& action) const;

private:
    mutable std::mutex mutex_;
    Scenario current_;
};

// Standard base64 with padding; nothing on any other character.
std::optional<std::string> DecodeBase64(const std::string& text);

}  // namespace portal
