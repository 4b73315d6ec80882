// Signed requests through CCommonUtils against the local reference portal, compared with plain
// libcurl GETs of the very same URLs on one reused connection; and the cost of building and
// signing the fields alone. Rounds alternate between the two so that both see the same machine.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

}  // namespace

int main() {
    constexpr int kRequests = 500;
    constexpr int kRounds = 5;
    constexpr int kSigns = 20000;

    testsupport::PortalProcess portal;
    if (!portal.Running()) {
        std::fprintf(stderr, "the reference portal did not start\n");
        return 1;
    }
    testsupport::ScopedEnv base("ORVIX_API_BASE", portal.BaseUrl());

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
    const double clientRate = kRequests / Median(client);
    const double plainRate = kRequests / Median(plain);

    std::vector<double> signing;
    for (int round = 0; round < kRounds; ++round) {
        signing.push_back(TimeIt([] {
            for (int i = 0; i < kSigns; ++i) {
                CCommonUtilsBench::SignFreshFields();
            }
        }));
    }
    const double signMicros = Median(signing) / kSigns * 1e6;

    std::printf("signed requests through CCommonUtils : %8.0f req/s\n", clientRate);
    std::printf("plain libcurl, same URLs, one handle  : %8.0f req/s\n", plainRate);
    std::printf("ratio client / plain                  : %8.2f\n", clientRate / plainRate);
    std::printf(
        "InitParam + MakeSign                  : %8.1f us per request (%.1f%% of a request)\n",
        signMicros, signMicros / (1e6 / clientRate) * 100.0);
    return 0;
}
