// Bytes on the wire for a start's exchanges (sign-in, the page, the server list, the notices),
// with the answers asked for compressed, as the launcher asks, and uncompressed, as it did.
// The launcher's own requests are made once through CCommonUtils; each is then fetched again
// from the portal's request log with libcurl, counting headers and body as they arrive.
#include <curl/curl.h>

#include <cstdio>
#include <string>

#include "api/CommonUtils.h"
#include "tests/support/PortalAccounts.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestAuthority.h"

namespace {

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// Header and body bytes as received (before any unpacking).
long WireBytes(const std::string& url, bool compressed) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 15000L);
    if (const char* file = std::getenv("SSL_CERT_FILE")) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, file);
    }
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, compressed ? "" : nullptr);
    curl_off_t body = 0;
    long headers = 0;
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &body);
        curl_easy_getinfo(curl, CURLINFO_HEADER_SIZE, &headers);
    }
    curl_easy_cleanup(curl);
    return static_cast<long>(body) + headers;
}

}  // namespace

int main() {
    testsupport::TrustTestAuthority();
    testsupport::PortalProcess portal;
    if (!portal.Running()) {
        std::fprintf(stderr, "the reference portal did not start\n");
        return 1;
    }
    const testsupport::ScopedEnv base("ORVIX_API_BASE", portal.BaseUrl());
    const std::string name = testsupport::UniqueName("wire");
    const std::string ssid = testsupport::RegisterAccount(name);
    const std::size_t from = portal.Requests().size();
    std::string answer;
    CCommonUtils::Login(name, "secret 1", "", answer);
    CCommonUtils::GetRecentServerList(ssid, answer);
    CCommonUtils::GetRemindInfo(answer);
    const std::string page = CCommonUtils::GetGameServerURL(ssid);

    std::printf("%-28s %10s %10s %7s\n", "exchange", "plain B", "gzip B", "ratio");
    long plainSum = 0;
    long packedSum = 0;
    auto line = [&](const std::string& what, const std::string& url) {
        const long plain = WireBytes(url, false);
        const long packed = WireBytes(url, true);
        plainSum += plain;
        packedSum += packed;
        std::printf("%-28s %10ld %10ld %7.2f\n", what.c_str(), plain, packed,
                    plain > 0 ? static_cast<double>(packed) / plain : 0.0);
    };
    const std::vector<Json::Value> requests = portal.Requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
        const Json::Value& request = requests[i];
        line(request["action"].asString(),
             portal.Origin() + request["path"].asString() + "?" + request["query"].asString());
    }
    line("page (document)", page);
    std::printf("%-28s %10ld %10ld %7.2f\n", "start in all", plainSum, packedSum,
                plainSum > 0 ? static_cast<double>(packedSum) / plainSum : 0.0);
    return 0;
}
