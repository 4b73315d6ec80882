/*
 * Decides the answer to a request from its texts alone, without touching the network. Api takes a
 * request through parsing, signature, required fields and the test scenario's override before
 * Dispatch looks up its handler, and each step can end it with an answer. Pages and the scenario
 * calls go shorter ways beside this. Requests on several threads share the account store, the
 * scenario and the count of held answers.
 */
#include "portal/Portal.h"

#include <cstdlib>
#include <exception>

#include "portal/Feeds.h"
#include "portal/SitePages.h"

namespace portal {
namespace {

// The order decides which name is reported: a request lacking both uuid and memory hears about
// uuid.
constexpr const char* kCommonFields[] = {"reqTime", "uuid",  "channelId", "sign",
                                         "system",  "ratio", "hardpan",   "memory"};

// user.playGame carries a tail of the caller's choosing instead of the common block.
constexpr const char* kTailAction = "user.playGame";

HttpAnswer OkAnswer() {
    Json::Value ok(Json::objectValue);
    ok["ok"] = true;
    return JsonAnswer(ok);
}

}  // namespace

std::string MissingCommonField(const QueryFields& fields) {
    for (const char* name : kCommonFields) {
        if (!fields.Has(name)) {
            return name;
        }
    }
    return {};
}

// Store, scenario and stopper are kept as references and must outlive the portal.
Portal::Portal(PortalSettings settings, AccountStore& store, ScenarioState& scenario,
               Stopper& stopper, Clock clock)
    : settings_(std::move(settings)),
      store_(store),
      scenario_(scenario),
      stopper_(stopper),
      clock_(std::move(clock)) {}

HttpAnswer Portal::Api(const std::string& rawQuery, RequestNote& note) {
    const QueryParse parsed = ParseQuery(rawQuery);
    if (!parsed.error.empty()) {
        return ErrorAnswer(400, "bad_request", parsed.error);
    }
    const QueryFields& fields = parsed.fields;
    // The note is filled before the checks below can refuse the request, so a refused one is
    // logged with its action and signature result too. A query that fails to parse leaves the note
    // as it was.
    note.action = fields.Get("action");
    note.sign = CheckSignature(fields, settings_.signKey);
    // Comes before the field check: a badly signed request gets 403 even if fields are missing as
    // well.
    if (note.sign == SignVariant::None) {
        return ErrorAnswer(403, "sign_error", "bad signature");
    }
    if (note.action != kTailAction) {
        if (const std::string missing = MissingCommonField(fields); !missing.empty()) {
            return ErrorAnswer(400, "bad_request", "missing field " + missing);
        }
    }
    // An override applies only to a request that passed the checks above. When it gives an answer
    // the handler does not run, so the action has no effect on the store.
    if (auto overridden = ApplyOverride(note.action)) {
        return *overridden;
    }
    try {
        return Dispatch(fields, note.action);
    } catch (const std::exception& error) {
        return ErrorAnswer(500, "server_error", error.what());
    }
}

std::optional<HttpAnswer> Portal::ApplyOverride(const std::string& action) {
    const auto rule = scenario_.OverrideFor(action);
    if (!rule) {
        return std::nullopt;
    }
    // The counter is raised only around the wait, which is what HeldAnswers reports. A wait cut
    // short by the shutdown ends the request here instead of going on to the handler.
    if (rule->delayMs > 0) {
        ++held_;
        const bool waited = stopper_.WaitFor(std::chrono::milliseconds(rule->delayMs));
        --held_;
        if (!waited) {
            return ErrorAnswer(503, "shutting_down", "the portal is shutting down");
        }
    }
    std::optional<HttpAnswer> answer;
    // A body wins and takes status 200 unless the rule names another; a status alone gives the
    // standard error answer. With neither, the result stays empty and Api goes on to the real
    // handler, so a rule with only a delay of 500 ms slows the action but keeps its own answer.
    if (rule->body) {
        answer.emplace();
        answer->status = rule->status.value_or(200);
        answer->body = *rule->body;
    } else if (rule->status) {
        answer = ErrorAnswer(*rule->status, "scenario", "status set by the test scenario");
    }
    if (answer) {
        answer->retryAfter = rule->retryAfter;
    }
    return answer;
}

HttpAnswer Portal::Hold(const std::string& milliseconds) {
    // Text that does not start with a number becomes 0 and is refused by the range check.
    const int delay = std::atoi(milliseconds.c_str());
    if (delay <= 0 || delay > kMaxDelayMs) {
        return ErrorAnswer(400, "bad_request", "ms must be 1 to 600000");
    }
    ++held_;
    // The result of the wait is not needed, since the answer is a 503 whether the time ran out or
    // the portal is stopping.
    stopper_.WaitFor(std::chrono::milliseconds(delay));
    --held_;
    return ErrorAnswer(503, "held", "held for the test");
}

HttpAnswer Portal::HeldAnswers() const {
    Json::Value root(Json::objectValue);
    root["held"] = held_.load();
    return JsonAnswer(root);
}

HttpAnswer Portal::Dispatch(const QueryFields& fields, const std::string& action) {
    const auto& table = ActionTable();
    const auto handler = table.find(action);
    if (handler == table.end()) {
        return ErrorAnswer(404, "unknown_action", "unknown action");
    }
    // The handler gets one scenario value and one reading of the clock for the whole request.
    const Scenario scenario = scenario_.Snapshot();
    const ActionContext context{settings_, store_, scenario, fields, clock_()};
    return handler->second(context);
}

HttpAnswer Portal::Page(const std::string& path, const std::string& rawQuery) {
    // Unlike in Api, a parse error does not refuse the request; the page is built from the fields
    // the parser returned.
    const QueryParse parsed = ParseQuery(rawQuery);
    try {
        return SitePage(settings_, scenario_.Snapshot(), path, parsed.fields, clock_());
    } catch (const std::exception& error) {
        return ErrorAnswer(500, "server_error", error.what());
    }
}

HttpAnswer Portal::PostScenario(const std::string& body) {
    const ScenarioPatch patch = ParseScenario(body, clock_());
    // Checked before anything is changed, so a body with an error leaves scenario and sessions as
    // they were.
    if (!patch.error.empty()) {
        return ErrorAnswer(400, "bad_scenario", patch.error);
    }
    scenario_.Merge(patch.changes);
    if (patch.revokeTokensOf) {
        store_.RevokeSessions(*patch.revokeTokensOf);
    }
    return OkAnswer();
}

UpdateAnnouncement Portal::CurrentUpdate() const {
    return scenario_.Snapshot().update.value_or(DefaultUpdate(settings_.origin));
}

HttpAnswer Portal::ResetScenario() {
    scenario_.Reset();
    return OkAnswer();
}

bool SeedDemoAccount(AccountStore& store, int passwordIterations) {
    // Asked first so that an existing account costs no password hashing.
    if (store.Exists(kDemoUser)) {
        return true;
    }
    const auto password = HashPassword(kDemoPassword, passwordIterations);
    if (!password) {
        return false;
    }
    const StartingNumbers numbers{1280, 360, 450, 12};
    // Any result but Failed counts as success, so the account need not have been created by this
    // very call.
    return store.Create(kDemoUser, *password, numbers) != CreateResult::Failed;
}

}  // namespace portal
