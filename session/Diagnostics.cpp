/*
 * Puts facts gathered elsewhere into words, as a text of several lines or as one log line, and
 * cuts raw inputs down to what such a text may show. EngineGraphicsSummary, PortalHostOf and
 * ProxyDecision each make a string that fits a field of DiagnosticFacts; DiagnosticText and
 * StartFactsLine print those fields as they find them. The cutting therefore has to happen before
 * the facts are filled in.
 */
#include "session/Diagnostics.h"

#include <algorithm>
#include <ctime>

namespace session {
namespace {

// Keeps an empty fact visible as "unknown", so that a line never ends after its label.
std::string OrUnknown(const std::string& value) {
    return value.empty() ? "unknown" : value;
}

std::string ClockTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // "%H:%M:%S" gives 8 characters and a NUL, so 16 bytes hold it; a longer format needs a larger
    // buffer, since strftime leaves the text unspecified when it does not fit.
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// Only the scheme of a proxy address: its host, user and password stay out.
std::string SchemeOf(std::string_view proxy) {
    const std::size_t end = proxy.find("://");
    return end == std::string_view::npos ? "http" : std::string(proxy.substr(0, end));
}

}  // namespace

std::string DiagnosticText(const DiagnosticFacts& facts) {
    std::string text = "Orvix " + OrUnknown(facts.launcherVersion) + " (" +
                       OrUnknown(facts.packageKind) + " install)\n";
    text += "Qt: " + OrUnknown(facts.qtVersion) + "\n";
    text += "engine: " + OrUnknown(facts.engineVersion) + "\n";
    text += "session: " + OrUnknown(facts.sessionType) + ", platform plugin " +
            OrUnknown(facts.platformPlugin) + "\n";
    text += "desktop: " + OrUnknown(facts.desktop) + "\n";
    text += "language: " + OrUnknown(facts.language) + "\n";
    text += "proxy: " + OrUnknown(facts.proxy) + "\n";
    text += "keyring: " + OrUnknown(facts.keyring) + "\n";
    text += "graphics: " + OrUnknown(facts.graphics) + "\n";
    text += "portal: " + OrUnknown(facts.portalHost) + "\n";
    if (facts.exchanges.empty()) {
        text += "last exchanges: none yet\n";
        return text;
    }
    text += "last exchanges (oldest first):\n";
    for (const api::ExchangeRecord& exchange : facts.exchanges) {
        text += "  " + ClockTime(exchange.when) + ' ' + api::DescribeExchange(exchange) + '\n';
    }
    return text;
}

// The keyring is left out as well as the graphics and the exchanges.
std::string StartFactsLine(const DiagnosticFacts& facts) {
    return "Orvix " + OrUnknown(facts.launcherVersion) + ", " + OrUnknown(facts.packageKind) +
           " install; Qt " + OrUnknown(facts.qtVersion) + "; engine " +
           OrUnknown(facts.engineVersion) + "; session " + OrUnknown(facts.sessionType) +
           ", plugin " + OrUnknown(facts.platformPlugin) + ", desktop " + OrUnknown(facts.desktop) +
           "; language " + OrUnknown(facts.language) + "; proxy " + OrUnknown(facts.proxy) +
           "; portal " + OrUnknown(facts.portalHost);
}

std::string EngineGraphicsSummary(std::string_view report) {
    // The space that ends "*  disable-gpu " keeps it from matching a "*  disable-gpu-compositing"
    // line, which has its own entry. The summary follows the order of the report's lines, not of
    // this list.
    static constexpr std::string_view kFacts[] = {"GL Type:",
                                                  "Surface Type:",
                                                  "QSG RHI Backend:",
                                                  "Using Software Dynamic GL:",
                                                  "*  use-gl ",
                                                  "*  disable-gpu ",
                                                  "*  disable-gpu-compositing ",
                                                  "*  in-process-gpu "};
    std::string summary;
    std::size_t start = 0;
    while (start < report.size()) {
        // find gives npos for a last line without a line break; min turns that into the report's
        // end, and start then passes the end and stops the loop.
        const std::size_t end = std::min(report.find('\n', start), report.size());
        std::string_view line = report.substr(start, end - start);
        start = end + 1;
        for (const std::string_view fact : kFacts) {
            if (const std::size_t at = line.find(fact); at != std::string_view::npos) {
                // Cuts all before the fact, and for a switch also the star and its two spaces: "
                // *  use-gl desktop " becomes "use-gl desktop " here and loses its last space
                // below. Some of the fact's own text is always left, so the search for a last
                // non-space character succeeds.
                line.remove_prefix(at + (fact[0] == '*' ? 3 : 0));
                line.remove_suffix(line.size() - line.find_last_not_of(' ') - 1);
                summary += (summary.empty() ? "" : ", ") + std::string(line);
                break;
            }
        }
    }
    return summary;
}

std::string PortalHostOf(std::string_view apiBase) {
    std::size_t start = apiBase.find("://");
    start = start == std::string_view::npos ? 0 : start + 3;
    std::string_view host = apiBase.substr(start);
    // The path goes before the "@" is looked for, so an "@" in a path or query is not taken for
    // the end of a user part. The last "@" counts, as a password may hold one: "u:p@host:8443/v1"
    // gives "host:8443".
    host = host.substr(0, host.find_first_of("/?#"));
    if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) {
        host = host.substr(at + 1);
    }
    return std::string(host);
}

std::string ProxyDecision(const ProxyEnvironment& environment, std::string_view desktopKind) {
    std::string set;
    const std::pair<const char*, const std::string*> variables[] = {
        {"https", &environment.https}, {"http", &environment.http}, {"all", &environment.all}};
    for (const auto& [name, value] : variables) {
        if (!value->empty()) {
            // The name is the variable's and the value is the proxy's own scheme, so "https=http"
            // means that https traffic goes through an http proxy.
            set += (set.empty() ? "" : ", ") + std::string(name) + '=' + SchemeOf(*value);
        }
    }
    std::string decision = set.empty() ? "none in the environment" : set + " in the environment";
    if (!desktopKind.empty()) {
        decision += "; desktop: " + std::string(desktopKind);
    }
    return decision;
}

}  // namespace session
