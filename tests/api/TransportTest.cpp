// How exchanges end: statuses, dead and silent hosts, long and odd bodies, concurrent callers.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <ctime>
#include <future>
#include <optional>
#include <thread>

#include "api/CurlLibrary.h"
#include "api/ExchangeHolds.h"
#include "api/HttpClient.h"
#include "tests/api/ApiTestFixture.h"
#include "tests/support/NetworkAddress.h"

namespace {

// A loopback port that accepts connections and never answers.
class SilentServer {
public:
    // Binds to port 0, so the system picks a free port and tests do not collide over a fixed
    // number.
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The system completes connections into the backlog by itself. As accept is not called, a
        // client connects, sends its request and then waits for an answer.
        listen(fd_, 4);
        // Reads the address back, as the chosen port is known only after bind.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd_); }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/"; }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Polls until the condition holds, for at most ten seconds.
template <typename Condition>
bool WaitFor(Condition condition) {
    // The steady clock keeps the limit unaffected by changes of the wall clock. The condition is
    // tried before the deadline is checked, so one that already holds returns without a sleep.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Gives the portal's script for one action, for example
// {"actions":{"user.login":{"delay_ms":4000}}}. Both texts are inserted as they are, so settings
// must be valid JSON and action must need no escaping.
std::string ActionScenario(const std::string& action, const std::string& settings) {
    return R"({"actions":{")" + action + R"(":)" + settings + "}}";
}

TEST_F(ApiTest, ErrorStatusesGiveAnEmptyAnswerAndAFailure) {
    // The first five statuses have a log line of their own; 418 stands for the rest, which get the
    // general wording with the number.
    const std::pair<int, const char*> statuses[] = {
        {400, " 400 ,invalid syntax"},
        {404, " 404 ,Requested URL not found"},
        {405, " 405 ,Server does not support requested method"},
        {500, " 500 ,Unknown server error"},
        {503, " 503 ,Server capacity reached"},
        {418, "HTTP error code 418"},
    };
    for (const auto& [status, line] : statuses) {
        SCOPED_TRACE(status);
        ASSERT_TRUE(portal->SetScenario(
            ActionScenario("user.serverList", R"({"status":)" + std::to_string(status) + "}")));
        // Starting from a non-empty text shows that an error status clears the answer, unlike an
        // unreachable host, which leaves it as it was.
        std::string answer = "old";
        EXPECT_EQ(
            CCommonUtils::RequestFromServer(REQUEST_SERVER_LIST, "action=user.serverList", answer),
            1);
        EXPECT_EQ(answer, "");
        answer = "old";
        EXPECT_EQ(CCommonUtils::GetRecentServerList("tok", answer), 0);
        EXPECT_EQ(answer, "");
        // Fatal when empty, because back() on an empty list is undefined.
        ASSERT_FALSE(debugLines.empty());
        EXPECT_EQ(debugLines.back(), line);
    }
}

// A busy or recovering portal says when to come back; the hold is kept for that exchange alone
// until the exchange is answered again.
TEST_F(ApiTest, RetryAfterHoldsThatExchangeUntilItIsAnswered) {
    using std::chrono::seconds;
    // Writes a moment the given number of seconds from now in the HTTP date form, in GMT.
    const auto date = [](int fromNow) {
        const std::time_t at = std::time(nullptr) + fromNow;
        char text[64];
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", std::gmtime(&at));
        return std::string(text);
    };
    struct Case {
        int status;
        std::string retryAfter;
        // Bounds rather than one value, because time passes between the portal's answer and the
        // reading of the hold, and a date carries whole seconds only.
        seconds low, high;  // the hold left right after the answer
    };
    const Case cases[] = {
        {503, "20", seconds(19), seconds(20)},
        {429, "90", seconds(89), seconds(90)},
        {503, date(120), seconds(110), seconds(121)},
        {429, "86400", seconds(3599), seconds(3600)},  // a day asked, an hour held
        {503, date(7200), seconds(3599), seconds(3600)},
        {500, "20", seconds(0), seconds(0)},  // only 429 and 503 hold
        {503, "whenever", seconds(0), seconds(0)},
    };
    // These are the holds the launcher's own calls write to, and they outlast a single request, so
    // each row has to clean up after itself.
    api::ExchangeHolds& holds = api::PortalHolds();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.retryAfter);
        ASSERT_TRUE(portal->SetScenario(
            ActionScenario("user.getConfig", R"({"status":)" + std::to_string(c.status) +
                                                 R"(,"retry_after":")" + c.retryAfter + R"("})")));
        std::string answer;
        EXPECT_FALSE(CCommonUtils::GetRelateURL(answer));
        const auto held = holds.Remaining({REQUEST_CONFIG});
        EXPECT_GE(held, c.low);
        EXPECT_LE(held, c.high);
        EXPECT_EQ(holds.Remaining({REQUEST_REMIND, REQUEST_LOGIN}), seconds(0)) << "no other";
        // Without this the 3600 seconds of one row would still run in the next, and the rows that
        // expect no hold would fail.
        holds.Release(REQUEST_CONFIG);
    }

    ASSERT_TRUE(portal->SetScenario(
        ActionScenario("user.getConfig", R"({"status":503,"retry_after":"20"})")));
    std::string answer;
    EXPECT_FALSE(CCommonUtils::GetRelateURL(answer));
    ASSERT_GT(holds.Remaining({REQUEST_CONFIG}), seconds(0));
    // The portal answers normally again while the 20 second hold is still running, so the next
    // call meets a hold that has not expired.
    ASSERT_TRUE(portal->Reset());
    EXPECT_TRUE(CCommonUtils::GetRelateURL(answer)) << "a player's own request is never held";
    EXPECT_EQ(holds.Remaining({REQUEST_CONFIG}), seconds(0)) << "and its answer ends the hold";
}

TEST_F(ApiTest, RequestsSayWhoTheyAre) {
    std::string answer;
    ASSERT_TRUE(CCommonUtils::StartBox(answer));
    // The portal records what it received; the last entry is the report just sent.
    const Json::Value headers = portal->Requests().back()["headers"];
    EXPECT_EQ(headers["User-Agent"].asString(), "Orvix");
    EXPECT_EQ(headers["Accept"].asString(), "*,*/*");
    EXPECT_EQ(headers["Accept-Language"].asString(), "zh-cn");
    EXPECT_EQ(headers["Content-Type"].asString(), "application/x-www-form-urlencoded");
}

TEST_F(ApiTest, UnreachableHostSendsNothing) {
    // Nothing is expected to listen on port 1, so the connection is refused at once and no
    // time-out has to run.
    testsupport::ScopedEnv dead("ORVIX_API_BASE", "http://127.0.0.1:1/api/");
    std::string answer = "kept";
    // A result of -1 means that no request went out, while 1 is returned when a server was reached
    // but gave no usable answer.
    EXPECT_EQ(CCommonUtils::RequestFromServer(REQUEST_STAT, "action=stat.start", answer), -1);
    EXPECT_EQ(answer, "kept");
    EXPECT_EQ(CCommonUtils::GetRecentServerList("tok", answer), 0);
    EXPECT_EQ(answer, "kept");
    EXPECT_EQ(CCommonUtils::Login("a", "b", "", answer), 0);
    EXPECT_EQ(answer, "") << "sign-in always starts from an empty answer";
    EXPECT_FALSE(CCommonUtils::StartBox(answer));
}

TEST_F(ApiTest, WithoutAUsableHttpLibraryNothingIsSent) {
    // Two ways to fail: a library that cannot be found, and one that loads but has none of the
    // functions asked for.
    const std::pair<const char*, const char*> broken[] = {
        {"libcurl-missing.so", "cannot load libcurl-missing.so"},
        {"libc.so.6", "libc.so.6 lacks curl_global_init"},
    };
    for (const auto& [name, said] : broken) {
        SCOPED_TRACE(name);
        // Cleared for each row, so that the count of one below covers only this load.
        debugLines.clear();
        EXPECT_EQ(api::LoadCurlLibrary(name), nullptr);
        ASSERT_EQ(debugLines.size(), 1u);
        // Finding the text at position 0 is a test for a prefix; more words, such as the loader's
        // own, may follow.
        EXPECT_EQ(debugLines[0].rfind(said, 0), 0u) << debugLines[0];
    }

    const std::size_t requestsBefore = portal->Requests().size();
    bool bodySeen = false;
    // A null library stands for a failed load. The address is that of the running portal, so the
    // unchanged request count shows that the missing library alone stopped the request.
    const api::HttpResponse response =
        api::HttpGetThrough(nullptr, portal->BaseUrl() + "?action=stat.start", api::HttpOptions{},
                            [&bodySeen](std::string_view) { return bodySeen = true; });
    EXPECT_FALSE(response.sent) << "the callers' path for a request that reached no server";
    EXPECT_FALSE(response.complete);
    EXPECT_FALSE(response.error.empty());
    EXPECT_FALSE(bodySeen);
    EXPECT_EQ(portal->Requests().size(), requestsBefore);
}

TEST_F(ApiTest, ThePortalIsReachedOverTlsAndAStrangeCertificateIsRefused) {
    // Checked first, as the certificate checks below would mean nothing if the fixture's portal
    // spoke plain HTTP.
    ASSERT_EQ(portal->BaseUrl().rfind("https://", 0), 0u) << portal->BaseUrl();
    std::string answer;
    EXPECT_TRUE(CCommonUtils::StartBox(answer)) << "verified against the run's authority";

    // A second portal whose certificate does not come from the authority the run trusts. The
    // address override below lasts to the end of the test.
    testsupport::PortalProcess stranger(kSignKey, {}, testsupport::PortalTransport::UntrustedTls);
    ASSERT_TRUE(stranger.Running());
    testsupport::ScopedEnv base("ORVIX_API_BASE", stranger.BaseUrl());
    EXPECT_FALSE(CCommonUtils::StartBox(answer));
    EXPECT_EQ(CCommonUtils::Login("someone", "secret", "", answer), 0);
    EXPECT_TRUE(stranger.Requests().empty()) << "nothing got past the handshake";
}

// A portal in clear on this machine's own network address: another host as far as the rule
// goes, and one that would log whatever reached it.
TEST_F(ApiTest, AnApiBaseInClearToAnotherHostSendsNothingUnlessAllowed) {
    // Loopback would not do here, since the rule is about other hosts; without a network address
    // the case cannot be set up.
    const std::string address = testsupport::NetworkAddress();
    if (address.empty()) {
        GTEST_SKIP() << "this machine has no address besides loopback";
    }
    testsupport::PortalProcess plain(kSignKey, {"--host", address},
                                     testsupport::PortalTransport::Plain);
    ASSERT_TRUE(plain.Running());
    testsupport::ScopedEnv base("ORVIX_API_BASE", plain.BaseUrl());
    std::string answer = "kept";
    // Covers a plain report, a sign-in with a password and a request with a token, as all three
    // have to be stopped before anything is sent.
    EXPECT_EQ(CCommonUtils::RequestFromServer(REQUEST_STAT, "action=stat.start", answer), -1);
    EXPECT_EQ(answer, "kept");
    EXPECT_EQ(CCommonUtils::Login("someone", "secret", "", answer), 0);
    EXPECT_EQ(CCommonUtils::GetUserInfo("token", answer), 0);
    EXPECT_TRUE(plain.Requests().empty()) << "no password and no token on the wire";
    // The refusal must also be logged, in one line that holds both the address and the reason.
    EXPECT_TRUE(std::any_of(debugLines.begin(), debugLines.end(), [&](const std::string& line) {
        return line.find(plain.BaseUrl()) != std::string::npos &&
               line.find("in clear") != std::string::npos;
    }));

    // The same portal and address now work, which shows that the requests above were stopped by
    // the rule and not by a portal out of reach. The count of one is this report alone.
    testsupport::ScopedEnv allow("ORVIX_ALLOW_CLEARTEXT", "1");
    EXPECT_TRUE(CCommonUtils::StartBox(answer));
    EXPECT_EQ(plain.RequestsOf("stat.start").size(), 1u);
}

// libcurl before 7.85 knows no CURLOPT_PROTOCOLS_STR and says so; the options of the other kinds
// go on to the real function.
decltype(&::curl_easy_setopt) realSetopt = nullptr;

// Takes the place of curl_easy_setopt in a loaded library and refuses the two options that limit
// protocols.
CURLcode SetoptOfAnOlderLibcurl(CURL* curl, CURLoption option, ...) {
    if (option == CURLOPT_PROTOCOLS_STR || option == CURLOPT_REDIR_PROTOCOLS_STR) {
        return CURLE_UNKNOWN_OPTION;
    }
    // Variable arguments cannot be passed on as they are; the one argument has to be read with its
    // real type and handed over again.
    va_list args;
    // The option's type is an enumeration, as in libcurl's own curl_easy_setopt, which starts
    // its argument list the same way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wvarargs"
    va_start(args, option);
#pragma GCC diagnostic pop
    CURLcode code = CURLE_OK;
    // libcurl numbers its options by argument type, in steps of 10000. CURLOPT_TIMEOUT_MS, 155, is
    // below the first step and takes a long; CURLOPT_URL, 10002, takes a pointer. Reading the
    // wrong type would be undefined.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        code = realSetopt(curl, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_OFF_T) {
        code = realSetopt(curl, option, va_arg(args, void*));  // texts, data and functions
    } else {
        code = realSetopt(curl, option, va_arg(args, curl_off_t));
    }
    va_end(args);
    return code;
}

TEST_F(ApiTest, AnOptionLibcurlDoesNotTakeSendsNothing) {
    std::unique_ptr<api::CurlLibrary> older = api::LoadCurlLibrary("libcurl.so.4");
    ASSERT_NE(older, nullptr);
    // Saved before the replacement. In the other order realSetopt would point to the replacement
    // itself, which would then call itself without end.
    realSetopt = older->easySetopt;
    older->easySetopt = SetoptOfAnOlderLibcurl;

    const std::size_t before = portal->Requests().size();
    const api::HttpResponse response = api::HttpGetThrough(
        older.get(), portal->BaseUrl() + "?action=stat.start", api::HttpOptions{}, nullptr);
    EXPECT_FALSE(response.sent);
    // The error must name the refused option as the cause, so that a failure for some other reason
    // does not pass.
    EXPECT_NE(response.error.find("did not take option"), std::string::npos) << response.error;
    EXPECT_EQ(portal->Requests().size(), before) << "a request without its protocol limits";
}

TEST_F(ApiTest, SilentHostEndsWithinTheTimeout) {
    SilentServer silent;
    testsupport::ScopedEnv base("ORVIX_API_BASE", silent.BaseUrl());
    // Shortens the launcher's limit to 800 ms, so both calls below end quickly although the host
    // stays silent.
    testsupport::ScopedEnv timeout("ORVIX_API_TIMEOUT_MS", "800");
    std::string answer = "old";
    // The connection was made, so the result is 1 with an emptied answer, not the -1 with an
    // untouched answer of a host that cannot be reached.
    EXPECT_EQ(CCommonUtils::RequestFromServer(REQUEST_USER_INFO, "action=user.info", answer), 1);
    EXPECT_EQ(answer, "");
    EXPECT_EQ(CCommonUtils::GetUserInfo("tok", answer), 0);
}

// Whether the socket connected to the port is close-on-exec; none while there is no such socket.
std::optional<bool> CloseOnExecOfSocketTo(int port) {
    // Descriptors 0 to 2 are the standard streams. The others are simply tried: getpeername fails
    // on closed ones, on files and on sockets without a peer, such as the server's listening one,
    // and the loop moves on.
    for (int fd = 3; fd < 1024; ++fd) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        // The peer's port identifies the client's end of the connection. It is in network byte
        // order, hence ntohs.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
            peer.sin_family == AF_INET && ntohs(peer.sin_port) == port) {
            return (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
        }
    }
    return std::nullopt;
}

// A setup program or the desktop's opener started meanwhile must not inherit the connection.
TEST_F(ApiTest, TheExchangesSocketIsCloseOnExec) {
    SilentServer silent;
    api::HttpOptions options;
    // The server gives no answer, so this limit ends the exchange. It is also the time in which
    // the socket can be found, as the descriptor goes away with the connection.
    options.totalTimeoutMs = 2000;
    // Runs on another thread because HttpGet blocks, and the socket has to be examined while the
    // exchange is open. Both locals are captured by reference and must outlive it.
    auto exchange = std::async(std::launch::async, [&silent, &options] {
        return api::HttpGet(silent.BaseUrl(), options, {});
    });
    std::optional<bool> closeOnExec;
    EXPECT_TRUE(WaitFor([&] {
        closeOnExec = CloseOnExecOfSocketTo(silent.Port());
        return closeOnExec.has_value();
    }));
    // An empty optional is not equal to true, so a socket that was not found fails here as well.
    EXPECT_EQ(closeOnExec, true);
    exchange.wait();
}

TEST_F(ApiTest, SlowPortalWithinTheTimeoutIsStillAnswered) {
    ASSERT_TRUE(portal->SetScenario(ActionScenario("stat.remind", R"({"delay_ms":300})")));
    std::string answer;
    EXPECT_TRUE(CCommonUtils::GetRemindInfo(answer));
    EXPECT_FALSE(answer.empty());
}

TEST_F(ApiTest, LongBodyArrivesWholeAndNulCutsIt) {
    // A body of over 100000 bytes, too long to arrive in one piece, so its parts have to be joined
    // in order.
    const std::string big = R"({"error":"0","res":")" + std::string(100000, 'x') + R"("})";
    // The body holds quotes, so it travels base64-encoded.
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto base64 = [](const std::string& bytes) {
        std::string out;
        // Takes three bytes at a time as 24 bits and writes them as four characters of 6 bits. A
        // single "a", 0x61, gives the indexes 24 and 16 and two fillers: YQ==.
        for (std::size_t i = 0; i < bytes.size(); i += 3) {
            // The cast keeps bytes from 0x80 up from being sign-extended into the higher bits.
            unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
            if (i + 1 < bytes.size())
                value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
            if (i + 2 < bytes.size())
                value |= static_cast<unsigned char>(bytes[i + 2]);
            out += kAlphabet[(value >> 18) & 63];
            out += kAlphabet[(value >> 12) & 63];
            // Where the second or third byte is absent, = takes its place, so the length stays a
            // multiple of four.
            out += i + 1 < bytes.size() ? kAlphabet[(value >> 6) & 63] : '=';
            out += i + 2 < bytes.size() ? kAlphabet[value & 63] : '=';
        }
        return out;
    };
    // Has the portal send the given bytes as its body and returns what a caller of
    // GetRecentServerList receives.
    auto answerTo = [&](const std::string& body) {
        EXPECT_TRUE(portal->SetScenario(
            ActionScenario("user.serverList", R"({"body_base64":")" + base64(body) + "\"}")));
        std::string answer;
        CCommonUtils::GetRecentServerList("tok", answer);
        return answer;
    };

    EXPECT_EQ(answerTo(big), big);
    // The length is given because the text would otherwise end at its NUL: 7 bytes of JSON, the
    // NUL and 4 more make 12. Only the 7 before the NUL reach the caller.
    EXPECT_EQ(answerTo(std::string("{\"a\":1}\0tail", 12)), "{\"a\":1}");
    EXPECT_EQ(answerTo(std::string("\0tail", 5)), "");
    // 9 shifted by 20 is 9437184 bytes, or 9 MiB. The body is dropped whole, not cut at the limit.
    EXPECT_EQ(answerTo(std::string(9u << 20, ' ')), "") << "a body over the cap is dropped";
}

TEST_F(ApiTest, SlowSignInDoesNotHoldUpOtherCallers) {
    // Four seconds leave room for the start report to finish while the sign-in is still waiting.
    ASSERT_TRUE(portal->SetScenario(ActionScenario("user.login", R"({"delay_ms":4000})")));
    auto slowLogin = std::async(std::launch::async, [] {
        std::string answer;
        return CCommonUtils::Login("", "", "tok", answer);
    });
    // The sign-in is held by the portal, not still on its way, when the report goes out.
    ASSERT_TRUE(WaitFor([] { return portal->HeldAnswers() == 1; }));
    std::string answer;
    EXPECT_TRUE(CCommonUtils::StartBox(answer));
    // A wait of zero seconds only asks for the state. A time-out means the sign-in is still
    // running, so the report did not queue behind it.
    EXPECT_EQ(slowLogin.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the start report finished while the sign-in was still held";
    // Waits out the rest of the delay and checks that the sign-in still succeeds after the other
    // call.
    EXPECT_EQ(slowLogin.get(), 1);
}

}  // namespace
