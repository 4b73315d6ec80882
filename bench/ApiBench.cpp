// Signed requests through CCommonUtils against the local reference portal, compared with plain
// libcurl GETs of the very same URLs on one reused connection; and the cost of building and
// signing the fields alone.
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
#include "tests/support/TestAuthority.h"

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
    double sameHeadersRate = 0;
    double clientToPlain = 0;
    double clientToSameHeaders = 0;
    double signMicros = 0;
};

// A plain handle kept across rounds, so that it reuses its connection like the client's does.
class PlainGet {
public:
    explicit PlainGet(bool sameHeaders) : curl_(curl_easy_init()) {
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_setopt(curl_, CURLOPT_TCP_NODELAY, 1L);
        curl_easy_setopt(curl_, CURLOPT_CAINFO, testsupport::TestCertificates().authority.c_str());
        if (sameHeaders) {
            // What the client puts beside the URL; the portal reads these too.
            curl_easy_setopt(curl_, CURLOPT_USERAGENT, "Orvix");
            for (const char* header : {"Accept: *,*/*", "Accept-Language: zh-cn",
                                       "Content-Type:   application/x-www-form-urlencoded"}) {
                headers_ = curl_slist_append(headers_, header);
            }
            curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        }
    }
    ~PlainGet() {
        curl_easy_cleanup(curl_);
        curl_slist_free_all(headers_);
    }
    PlainGet(const PlainGet&) = delete;
    PlainGet& operator=(const PlainGet&) = delete;

    double Time(const std::vector<std::string>& urls) {
        return TimeIt([&] {
            for (const auto& url : urls) {
                curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
                curl_easy_perform(curl_);
            }
        });
    }

private:
    CURL* curl_;
    curl_slist* headers_ = nullptr;
};

// Many short rounds, each a batch through the client and the previous batch's URLs replayed
// plainly, with nothing else between them and the first place taking turns: neighbouring batches
// see the same machine load, so the median of the per-round ratios holds still on a busy machine
// where whole-run rates swing.
Figures Measure(const testsupport::PortalProcess& portal) {
    constexpr int kBatch = 50;
    constexpr int kRounds = 40;
    static constexpr auto kSignTime = std::chrono::milliseconds(500);
    static constexpr int kMinSigns = 20;

    const auto clientBatch = [] {
        return TimeIt([] {
            std::string answer;
            for (int i = 0; i < kBatch; ++i) {
                CCommonUtils::GetUserInfo("0123456789abcdef0123456789abcdef", answer);
            }
        });
    };
    // The URLs of the client's latest batch, read from the portal's log.
    const auto lastClientUrls = [&portal](bool clientWentFirst) {
        const auto requests = portal.Requests();
        const std::size_t from = requests.size() - (clientWentFirst ? 3 : 1) * kBatch;
        std::vector<std::string> urls;
        for (std::size_t i = from; i < from + kBatch; ++i) {
            urls.push_back(portal.BaseUrl() + "?" + requests[i]["query"].asString());
        }
        return urls;
    };

    PlainGet plain(false), sameHeaders(true);
    clientBatch();
    std::vector<std::string> urls = lastClientUrls(false);
    std::vector<double> client, bare, dressed, toBare, toDressed;
    for (int round = 0; round < kRounds; ++round) {
        const bool clientFirst = round % 2 == 0;
        double clientTime = clientFirst ? clientBatch() : 0;
        const double bareTime = plain.Time(urls);
        const double dressedTime = sameHeaders.Time(urls);
        if (!clientFirst) {
            clientTime = clientBatch();
        }
        urls = lastClientUrls(clientFirst);
        client.push_back(kBatch / clientTime);
        bare.push_back(kBatch / bareTime);
        dressed.push_back(kBatch / dressedTime);
        toBare.push_back(bareTime / clientTime);
        toDressed.push_back(dressedTime / clientTime);
    }

    // Each round signs for a fixed time rather than a fixed count: with a display a signature
    // may cost a connection to it.
    std::vector<double> signing;
    for (int round = 0; round < 5; ++round) {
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
    return {Median(client), Median(bare),      Median(dressed),
            Median(toBare), Median(toDressed), Median(signing) * 1e6};
}

void Print(const char* setting, const Figures& f) {
    std::printf("%s\n", setting);
    std::printf("  signed requests through CCommonUtils : %8.0f req/s\n", f.clientRate);
    std::printf("  plain libcurl, same URLs, one handle  : %8.0f req/s\n", f.plainRate);
    std::printf("  the same with the client's headers    : %8.0f req/s\n", f.sameHeadersRate);
    std::printf("  ratio client / plain                  : %8.2f (cost %.2fx)\n", f.clientToPlain,
                1.0 / f.clientToPlain);
    std::printf("  ratio client / plain, same headers    : %8.2f (cost %.2fx)\n",
                f.clientToSameHeaders, 1.0 / f.clientToSameHeaders);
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
    if (std::FILE* load = std::fopen("/proc/loadavg", "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, load) != nullptr) {
            std::printf("machine load (1, 5, 15 min): %s", line);
        }
        std::fclose(load);
    }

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
