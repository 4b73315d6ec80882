// Signed requests through CCommonUtils against the local reference portal, compared with plain
// libcurl GETs of the very same URLs on one reused connection; and the cost of building and
// signing the fields alone. Rounds alternate between the two so that both see the same machine.
// It runs once without a display and, when started with one (DISPLAY set, e.g. under xvfb-run),
// once more with it: the screen size of every request comes from the display then.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "api/CommonUtils.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"

class CCommonUtilsBench {
public:
    static std::string SignFreshFields() {
        api::ParamMap params;
        CCommonUtils::InitParam(params);
        params["action"] = "user.info";
        params["ssid"] = "0123456789abcdef0123456789abcdef";
        return CCommonUtils::MakeSign(params);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <typename F>
double TimeIt(F&& work) {
    const auto start = Clock::now();
    work();
    return Seconds(Clock::now() - start);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

struct Figures {
    double clientRate = 0;
    double plainRate = 0;
    double signMicros = 0;
};

Figures Measure(const testsupport::PortalProcess& portal) {
    constexpr int kRequests = 300;
    constexpr int kRounds = 5;
    static constexpr auto kSignTime = std::chrono::milliseconds(500);
    static constexpr int kMinSigns = 20;

    std::vector<double> client, plain;
    for (int round = 0; round < kRounds; ++round) {
        const std::size_t logged = portal.Requests().size();
        client.push_back(TimeIt([] {
            std::string answer;
            for (int i = 0; i < kRequests; ++i) {
                CCommonUtils::GetUserInfo("0123456789abcdef0123456789abcdef", answer);
            }
        }));

        // The same URLs, replayed on one handle.
        const auto requests = portal.Requests();
        std::vector<std::string> urls;
        for (std::size_t i = logged; i < requests.size(); ++i) {
            urls.push_back(portal.BaseUrl() + "?" + requests[i]["query"].asString());
        }
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
        plain.push_back(TimeIt([&] {
            for (const auto& url : urls) {
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                curl_easy_perform(curl);
            }
        }));
        curl_easy_cleanup(curl);
    }

    // Each round signs for a fixed time rather than a fixed count: with a display a signature
    // may cost a connection to it.
    std::vector<double> signing;
    for (int round = 0; round < kRounds; ++round) {
        int signs = 0;
        const double spent = TimeIt([&signs] {
            const auto until = Clock::now() + kSignTime;
            while (signs < kMinSigns || Clock::now() < until) {
                CCommonUtilsBench::SignFreshFields();
                ++signs;
            }
        });
        signing.push_back(spent / signs);
    }
    return {kRequests / Median(client), kRequests / Median(plain), Median(signing) * 1e6};
}

void Print(const char* setting, const Figures& f) {
    std::printf("%s\n", setting);
    std::printf("  signed requests through CCommonUtils : %8.0f req/s\n", f.clientRate);
    std::printf("  plain libcurl, same URLs, one handle  : %8.0f req/s\n", f.plainRate);
    std::printf("  ratio client / plain                  : %8.2f\n", f.clientRate / f.plainRate);
    std::printf(
        "  InitParam + MakeSign                  : %8.1f us per request (%.1f%% of a request)\n",
        f.signMicros, f.signMicros / (1e6 / f.clientRate) * 100.0);
}

}  // namespace

int main() {
    testsupport::PortalProcess portal;
    if (!portal.Running()) {
        std::fprintf(stderr, "the reference portal did not start\n");
        return 1;
    }
    testsupport::ScopedEnv base("ORVIX_API_BASE", portal.BaseUrl());

    const char* display = std::getenv("DISPLAY");
    const std::string displayName = display ? display : "";
    unsetenv("DISPLAY");
    Print("without a display", Measure(portal));
    if (displayName.empty()) {
        std::printf("with a display: none here (run under xvfb-run for that figure)\n");
        return 0;
    }
    setenv("DISPLAY", displayName.c_str(), 1);
    Print(("with the display " + displayName).c_str(), Measure(portal));
    return 0;
}
