// What a million launchers cost the portal: the peak of requests per second after the launchers'
// own schedule code (bench/WaveSimulation.h), with the spreading and without; and the picture
// bytes of a start against the reference portal, with the player's picture cache and without.
#include <cstdio>
#include <string>
#include <vector>

#include "api/CommonUtils.h"
#include "bench/WaveSimulation.h"
#include "session/DownloadImage.h"
#include "session/PrivilegeIcons.h"
#include "session/UserProfile.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace {

// Turns seconds counted from 20:00:00 into a clock time: 5400 gives hour 20 + 1, minute 90 % 60
// and second 0, so "21:30:00". The hour is not wrapped at midnight.
std::string Clock(int second) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", 20 + second / 3600, second / 60 % 60,
                  second % 60);
    return text;
}

// Runs the same model through the simulation twice, with the spreading off and then on, so the two
// printed columns differ by that switch alone. The verdict at the end is only text: a missed goal
// does not change the exit status.
void PrintLoad() {
    const wavesim::Model model;
    const wavesim::Run before = wavesim::Simulate(model, false);
    const wavesim::Run now = wavesim::Simulate(model, true);
    std::printf("%d launchers; %.0f%% started at 20:00:00, the rest over minutes (mean %d s)\n",
                model.launchers, model.startedTogether * 100, model.meanStartDelayS);
    // Each Clock() and to_string() result is a temporary that lives until the whole printf call
    // ends, which keeps the c_str() pointers valid.
    std::printf(
        "portal down until %s, 503 \"Retry-After: %s\" until %s; %s and %s launchers "
        "waited for it; the last came back at %s and %s\n",
        Clock(model.outageEndS).c_str(), model.retryAfter, Clock(model.recoveringEndS).c_str(),
        std::to_string(before.offlineAtRecovery).c_str(),
        std::to_string(now.offlineAtRecovery).c_str(), Clock(before.lastBackS).c_str(),
        Clock(now.lastBackS).c_str());
    std::printf("peak second over the mean second of the busiest minute (peak requests/s):\n");
    std::printf("  %-34s %22s %22s\n", "", "without spreading", "with spreading");
    // Bounds are seconds after 20:00:00, while the names are fixed text. They agree when the
    // outage ends at 600: 600 + 1800 = 2400 is 20:40 and 600 + 5400 = 6000 is 21:40. A changed
    // model needs new names. The abrupt runs below pick the second entry by index, so the order
    // matters too.
    const std::vector<wavesim::Window> windows = {
        {"start wave while down 20:00-20:10", 0, model.outageEndS},
        {"after the outage 20:10-20:40", model.outageEndS, model.outageEndS + 1800},
        {"the hour of polls 20:40-21:40", model.outageEndS + 1800, model.outageEndS + 5400},
    };
    for (const wavesim::Window& window : windows) {
        const wavesim::Burst without = wavesim::Measure(before, window);
        const wavesim::Burst with = wavesim::Measure(now, window);
        std::printf("  %-34s %8.2fx (%9llu/s) %8.2fx (%9llu/s)\n", window.name.c_str(),
                    without.Ratio(), static_cast<unsigned long long>(without.peak), with.Ratio(),
                    static_cast<unsigned long long>(with.peak));
    }
    // The same outage ended by a portal that comes back at once, with no Retry-After phase.
    wavesim::Model abrupt = model;
    // Ending the recovery at the very second the outage ends leaves the 503 phase no length. The
    // outage itself is unchanged, so the same window can be measured for both kinds of recovery.
    abrupt.recoveringEndS = abrupt.outageEndS;
    const wavesim::Burst abruptWithout =
        wavesim::Measure(wavesim::Simulate(abrupt, false), windows[1]);
    const wavesim::Burst abruptWith = wavesim::Measure(wavesim::Simulate(abrupt, true), windows[1]);
    std::printf("  %-34s %8.2fx (%9llu/s) %8.2fx (%9llu/s)\n", "same, back at once, no 503 phase",
                abruptWithout.Ratio(), static_cast<unsigned long long>(abruptWithout.peak),
                abruptWith.Ratio(), static_cast<unsigned long long>(abruptWith.peak));
    const double after = wavesim::Measure(now, windows[1]).Ratio();
    const double abrupt503Free = abruptWith.Ratio();
    // Both kinds of recovery must stay below the limit; a ratio of exactly 1.5 counts as not met.
    std::printf(
        "goal after an outage: peak under 1.5x the mean: %.2fx with Retry-After, %.2fx "
        "without, %s\n",
        after, abrupt503Free, after < 1.5 && abrupt503Free < 1.5 ? "met" : "NOT met");
}

// The pictures of one signed-in start: the avatar, then each privilege icon and its hover.
std::size_t StartPictureBytes(const std::string& token, const std::filesystem::path& cache) {
    std::vector<std::string> addresses;
    std::string answer;
    UserProfile profile;
    // A failed or unreadable answer adds no address, so it lowers the byte total instead of
    // stopping the run. The same holds for the icons below.
    if (CCommonUtils::GetUserInfo(token, answer) >= 1 && ParseUserProfile(profile, answer, false)) {
        addresses.push_back(profile.GetFaceLogo());
    }
    if (CCommonUtils::GetPrivileIco(token, answer) >= 1) {
        // value_or returns the list by value, so the loop keeps it alive although the optional it
        // came from is already gone. No list means no turns of the loop.
        for (const auto& entry :
             session::ReadPrivilegeList(answer).value_or(std::vector<session::PrivilegeEntry>())) {
            addresses.push_back(entry.img);
            addresses.push_back(entry.hover_img);
        }
    }
    std::size_t bytes = 0;
    for (const std::string& address : addresses) {
        bytes += session::DownloadImage(address, cache).bodyBytes;
    }
    return bytes;
}

// Returns 1 only when the portal does not start; a missed picture goal is printed but still
// returns 0.
int PrintPictures() {
    testsupport::PortalProcess portal("", {"--pbkdf2-iterations", "1000"});
    if (!portal.Running()) {
        std::fprintf(stderr, "the reference portal did not start\n");
        return 1;
    }
    // Has to come before the registration, so that the account and the requests after it use this
    // portal's address.
    const testsupport::ScopedEnv api("ORVIX_API_BASE", portal.BaseUrl());
    const std::string token = testsupport::RegisterAccount(testsupport::UniqueName("bench"));
    // Lives across both starts: the first fills it and the second reads from it. Moved into the
    // loop, it would be empty each time, like the folder for the uncached figure.
    const testsupport::TempFolder kept("orvix-bench-cache");
    std::printf("picture bytes per start (avatar and privilege icons, reference portal):\n");
    for (int start = 1; start <= 2; ++start) {
        const testsupport::TempFolder fresh("orvix-bench-nocache");
        const std::size_t without = StartPictureBytes(token, fresh.path());
        const std::size_t with = StartPictureBytes(token, kept.path());
        std::printf("  start %d: %zu bytes without the cache, %zu bytes with it\n", start, without,
                    with);
        // The first start meets an empty kept folder and has to fetch, so the goal can be judged
        // only on the second.
        if (start == 2) {
            std::printf("goal: a second start fetches no picture bytes: %s\n",
                        with == 0 ? "met" : "NOT met");
        }
    }
    return 0;
}

}  // namespace

// The load figures come from simulation and need no portal, so they are printed even if the portal
// then fails to start.
int main() {
    PrintLoad();
    return PrintPictures();
}
