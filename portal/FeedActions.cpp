/*
 * Answers the portal's report, update, advert, notice, configuration and privilege requests. The
 * feed handlers share one path: they take the scenario's value if it is set, otherwise the default
 * from Feeds built on the portal's origin, and wrap it with Success. The report handler writes to
 * the store instead, and the update handler may answer with a refusal.
 */
#include "portal/Actions.h"
#include "portal/Feeds.h"

namespace portal {

HttpAnswer StatReport(const ActionContext& context) {
    const std::string action = context.fields.Get("action");
    std::string detail;
    // Other actions are recorded with an empty detail.
    if (action == "stat.uninstall") {
        detail =
            "types=" + context.fields.Get("types") + "; reason=" + context.fields.Get("reason");
    }
    if (!context.store.RecordReport(action, context.fields.Get("uuid"), detail, context.now)) {
        return ErrorAnswer(500, "server_error", "could not store the report");
    }
    return JsonAnswer(Success(Json::Value(Json::objectValue)));
}

HttpAnswer StatUpdate(const ActionContext& context) {
    const UpdateAnnouncement update =
        context.scenario.update.value_or(DefaultUpdate(context.settings.origin));
    // The default announces the project's own version, so a client already running it gets the
    // refusal.
    if (!IsUpdateFor(update.version, context.fields.Get("version"))) {
        return JsonAnswer(Refusal("1", "no_update", "already up to date"));
    }
    Json::Value res(Json::objectValue);
    res["file_path"] = update.filePath;
    res["version"] = update.version;
    return JsonAnswer(Success(res));
}

HttpAnswer GetAds(const ActionContext& context) {
    const auto& ads = context.scenario.ads;
    // Presence decides, not content: an empty array set by the scenario is served as it is.
    return JsonAnswer(Success(ads ? *ads : DefaultAds(context.settings.origin)));
}

HttpAnswer GetRemind(const ActionContext& context) {
    const auto& notices = context.scenario.notices;
    return JsonAnswer(Success(notices ? *notices : DefaultNotices(context.settings.origin)));
}

HttpAnswer GetConfig(const ActionContext& context) {
    const auto& config = context.scenario.config;
    return JsonAnswer(Success(config ? *config : DefaultConfig(context.settings.origin)));
}

HttpAnswer GetPrivileIco(const ActionContext& context) {
    const auto check = CheckSession(context, false);
    if (check.refusal) {
        return *check.refusal;
    }
    const auto& privileges = context.scenario.privileges;
    return JsonAnswer(
        Success(privileges ? *privileges : DefaultPrivileges(context.settings.origin)));
}

}  // namespace portal
