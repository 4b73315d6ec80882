/*
 * Puts the portal behind an httplib server. API and page requests are passed to Portal with their
 * raw query, while pictures and downloads are answered here. The constructor sets the limits and
 * registers all routes, so Bind comes after it on a finished server. Request handling and logging
 * meet in a thread-local note: ServeApi has it filled, and LogRequest reads and clears it on the
 * same thread.
 */
#include "portal/PortalServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "portal/Gzip.h"
#include "portal/Secrets.h"
#include "portal/Validators.h"

namespace portal {
namespace {

// 256 MiB. Downloads are read into memory whole, so this also bounds what one of them takes up.
constexpr std::size_t kMaxDownloadBytes = 256u << 20;
constexpr std::size_t kMaxPostBytes = 16u << 20;
// A held answer keeps its worker for the whole delay, so 16 of them at once leave none for other
// requests.
constexpr int kWorkerThreads = 16;

// What the API handler found out about the request, for the log line written after the answer
// went out. The logger runs on the thread that handled the request.
thread_local RequestNote currentNote;

// Cuts at the first question mark and leaves both parts encoded as they arrived: "/api/?a=1?b"
// gives "/api/" and "a=1?b".
std::pair<std::string, std::string> SplitTarget(const std::string& target) {
    const std::size_t mark = target.find('?');
    if (mark == std::string::npos) {
        return {target, ""};
    }
    return {target.substr(0, mark), target.substr(mark + 1)};
}

void Send(const HttpAnswer& answer, httplib::Response& response) {
    response.status = answer.status;
    if (!answer.location.empty()) {
        response.set_header("Location", answer.location);
    }
    if (!answer.retryAfter.empty()) {
        response.set_header("Retry-After", answer.retryAfter);
    }
    response.set_content(answer.body, answer.contentType.c_str());
}

// httplib packs text and HTML itself but takes JSON only without a charset; a real portal's web
// server packs its JSON answers too, so they go packed to a client that asks.
void PackJson(const httplib::Request& request, httplib::Response& response) {
    constexpr std::size_t kWorthPacking = 256;
    // Must run after Send, as it looks at the body and type already set. The type is compared by
    // its beginning, so one with a charset after it counts too. A body of 255 bytes stays plain,
    // one of 256 is packed.
    if (response.body.size() < kWorthPacking ||
        response.get_header_value("Content-Type").rfind("application/json", 0) != 0 ||
        !AcceptsGzip(request.get_header_value("Accept-Encoding"))) {
        return;
    }
    // Body and headers change together; if packing fails, the plain answer goes out unchanged.
    if (auto packed = Gzip(response.body)) {
        response.body = std::move(*packed);
        response.set_header("Content-Encoding", "gzip");
        // Tells caches that the answer depends on the header the client sent, so a packed copy is
        // not given to a client that cannot read it.
        response.set_header("Vary", "Accept-Encoding");
    }
}

// Every visitor of the HTML pages gets a cookie of its own, so a test can tell which browser
// session a page request came from by the cookie it sends back.
constexpr char kVisitorCookie[] = "orvix_visitor=";

void GiveVisitorCookie(const httplib::Request& request, httplib::Response& response) {
    // Needs the content type, so it is called after Send. A browser that already returns the
    // cookie keeps the one it has.
    if (response.get_header_value("Content-Type").rfind("text/html", 0) != 0 ||
        request.get_header_value("Cookie").find(kVisitorCookie) != std::string::npos) {
        return;
    }
    // Without random bytes the page still goes out, just without a cookie. The age is 365 days in
    // seconds.
    if (const auto bytes = RandomBytes(16)) {
        response.set_header("Set-Cookie", kVisitorCookie + HexEncode(*bytes) +
                                              "; Path=/; Max-Age=31536000; SameSite=Lax");
    }
}

// Lets through only names that stay one step below the folder they are joined to: "setup-1.2.exe"
// passes, while "..", ".hidden" and "a/b" do not. A separator is not in the allowed set, and the
// test of the first character stops "..".
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') {
        return false;
    }
    for (const char c : name) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                             (c >= 'A' && c <= 'Z') || c == '-' || c == '_' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
    std::error_code error;
    // The overloads with an error code do not throw. A failed file_size returns the largest
    // possible value, so it is refused by the limit as well.
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > kMaxDownloadBytes || error) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// Both kinds come back as the base class, so the rest of the code is the same for http and https.
// Only the certificate is tested; ParseOptions refuses one file without the other.
std::unique_ptr<httplib::Server> MakeServer(const TlsFiles& tls) {
    if (tls.cert.empty()) {
        return std::make_unique<httplib::Server>();
    }
    return std::make_unique<httplib::SSLServer>(tls.cert.c_str(), tls.key.c_str());
}

}  // namespace

// Portal, log and signer are not owned and must outlive the server. The signer may be null, in
// which case signature files are answered with 404; an empty filesDir turns off the downloads.
PortalServer::PortalServer(Portal& portal, RequestLog& log, std::string filesDir, bool testControl,
                           const SetupSigner* signer, const TlsFiles& tls)
    : portal_(portal),
      log_(log),
      filesDir_(std::move(filesDir)),
      testControl_(testControl),
      signer_(signer),
      secure_(!tls.cert.empty()),
      server_(MakeServer(tls)) {
    // Without it every keep-alive answer waits for Nagle's algorithm (tens of milliseconds).
    server_->set_tcp_nodelay(true);
    // Ten seconds each, so a client that goes silent does not keep one of the few workers for
    // long.
    server_->set_read_timeout(10);
    server_->set_write_timeout(10);
    server_->set_payload_max_length(kMaxPostBytes);
    // httplib owns and deletes the queue it gets from this factory.
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // Logged just before the answer is written, so whoever got the answer finds its line.
    server_->set_post_routing_handler(
        [this](const auto& request, auto& response) { LogRequest(request, response); });
    Route();
}

// Returns the port in use or a negative number on failure. Port 0 lets the system choose, so the
// caller learns the real port only from this result.
int PortalServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        return server_->bind_to_any_port(host);
    }
    return server_->bind_to_port(host, port) ? port : -1;
}

// httplib tries the patterns in the order they were added and takes the first that matches the
// whole path. The ".*" entries therefore come last for each method; a route added after them would
// not be reached.
void PortalServer::Route() {
    server_->Get("/api/?",
                 [this](const auto& request, auto& response) { ServeApi(request, response); });
    server_->Get("/img/[A-Za-z0-9_]+\\.png",
                 [this](const auto& request, auto& response) { ServePicture(request, response); });
    server_->Get("/downloads/[^/]+",
                 [this](const auto& request, auto& response) { ServeDownload(request, response); });
    if (testControl_) {  // before the pages, which take every other address
        server_->Get("/_test/hold", [this](const auto& request, auto& response) {
            Send(portal_.Hold(request.get_param_value("ms")), response);
        });
    }
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // The query is cut from the raw target because Portal does its own decoding, while
        // request.path is already decoded.
        const auto [path, query] = SplitTarget(request.target);
        Send(portal_.Page(request.path, query), response);
        GiveVisitorCookie(request, response);
    });
    if (testControl_) {
        server_->Post("/_test/scenario", [this](const auto& request, auto& response) {
            Send(portal_.PostScenario(request.body), response);
        });
        server_->Post("/_test/reset", [this](const auto&, auto& response) {
            Send(portal_.ResetScenario(), response);
        });
        server_->Post("/_test/held", [this](const auto&, auto& response) {
            Send(portal_.HeldAnswers(), response);
        });
    }
    server_->Post(".*", [](const auto&, auto& response) {
        Send(ErrorAnswer(404, "not_found", "no such address"), response);
    });
}

void PortalServer::ServeApi(const httplib::Request& request, httplib::Response& response) {
    // Worker threads serve many requests, so the note starts empty here before Api fills it.
    currentNote = {};
    const auto [path, query] = SplitTarget(request.target);
    Send(portal_.Api(query, currentNote), response);
    GiveVisitorCookie(request, response);  // the player's page is an API answer
    // Comes last because it replaces the body that Send has set.
    PackJson(request, response);
}

void PortalServer::ServePicture(const httplib::Request& request, httplib::Response& response) {
    // The route's pattern guarantees the prefix and the ending, so both cuts stay in range:
    // "/img/ad_1.png" becomes "ad_1.png" and then "ad_1".
    const std::string file = request.path.substr(std::string("/img/").size());
    const auto picture = pictures_.Find(file.substr(0, file.size() - std::string(".png").size()));
    if (!picture) {
        Send(ErrorAnswer(404, "not_found", "no such picture"), response);
        return;
    }
    // Launchers keep the pictures and ask again with these: a current one costs no bytes.
    response.set_header("ETag", picture->etag);
    // Both validators are set before the check, so the 304 carries them just like the full answer.
    response.set_header("Last-Modified", HttpDate(picture->lastModified));
    if (NotModified(picture->etag, picture->lastModified, request.get_header_value("If-None-Match"),
                    request.get_header_value("If-Modified-Since"))) {
        response.status = 304;
        return;
    }
    response.set_content(picture->png, "image/png");
}

void PortalServer::ServeDownload(const httplib::Request& request, httplib::Response& response) {
    // The path is already decoded and the route only rules out slashes, which is why the name is
    // still checked before it reaches the file system.
    const std::string name = request.path.substr(std::string("/downloads/").size());
    // The announced setup program goes first, as the scenario may alter or cut it; reading it as
    // an ordinary file would skip that.
    if (ServeSetup(name, response)) {
        return;
    }
    // A missing folder, a refused name and an unreadable file all end in the same 404 below.
    const auto bytes = !filesDir_.empty() && IsPlainFileName(name)
                           ? ReadSmallFile(std::filesystem::path(filesDir_) / name)
                           : std::nullopt;
    if (!bytes) {
        Send(ErrorAnswer(404, "not_found", "no such file"), response);
        return;
    }
    // Test pages lie beside the setup programs; they are shown, not saved.
    const bool page = name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0;
    response.set_content(*bytes, page ? "text/html; charset=utf-8" : "application/octet-stream");
}

// True means the response has been filled, even with a 404; false means it was left untouched and
// ServeDownload goes on with the ordinary files.
bool PortalServer::ServeSetup(const std::string& name, httplib::Response& response) {
    // Read anew for each request, so a changed scenario takes effect with the next download.
    const UpdateAnnouncement update = portal_.CurrentUpdate();
    const std::string prefix = portal_.Settings().origin + "/downloads/";
    // Only an update announced under this portal's own address is handled here. With a filePath of
    // the origin followed by "/downloads/setup.exe", the names "setup.exe" and "setup.exe.sig" are
    // meant.
    if (update.filePath.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const std::string setupName = update.filePath.substr(prefix.size());
    const bool signature = name == setupName + ".sig";
    if ((!signature && name != setupName) || filesDir_.empty() || !IsPlainFileName(setupName)) {
        return false;
    }
    auto bytes = ReadSmallFile(std::filesystem::path(filesDir_) / setupName);
    if (signature) {
        if (!bytes || signer_ == nullptr || !update.signature) {
            Send(ErrorAnswer(404, "not_found", "no such file"), response);
        } else {
            // A separate signed version lets the signature name another version than the
            // announcement does.
            const std::string& version =
                update.signedVersion.empty() ? update.version : update.signedVersion;
            // Made over the bytes as they lie on disk, before the changes below, so a download
            // altered by the scenario no longer fits its signature.
            response.set_content(signer_->SignatureFile(version, *bytes), "text/plain");
        }
        // Returned for the 404 as well, so a .sig file lying in the folder is not served in place
        // of the generated one.
        return true;
    }
    if (!bytes) {
        return false;
    }
    if (update.tamper && !bytes->empty()) {
        // Flips a single bit of the last byte, for example 0x41 to 0x61, so the length stays the
        // same. An empty file has no last byte, hence the test above.
        bytes->back() = static_cast<char>(bytes->back() ^ 0x20);
    }
    // Appends that many newlines, none for 0. They come after the flipped byte, which is then no
    // longer the last one sent.
    bytes->append(update.extraBytes, '\n');
    if (!update.cutAfter) {
        response.set_content(*bytes, "application/octet-stream");
        return true;
    }
    // Announces the whole length, sends the first bytes, then drops the connection.
    const std::size_t cut = std::min(*update.cutAfter, bytes->size());
    // The provider runs after this function has returned, so it shares ownership of the bytes. The
    // cut is worked out beforehand, because the move takes the content out of bytes.
    auto body = std::make_shared<std::string>(std::move(*bytes));
    response.set_content_provider(
        body->size(), "application/octet-stream",
        [body, cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // With 1000 bytes and a cut after 300, the header announces 1000 and the one write
            // sends 300. Returning false then tells httplib that the transfer failed, and it gives
            // up the connection.
            if (offset < cut) {
                sink.write(body->data() + offset, cut - offset);
            }
            return false;
        });
    return true;
}

void PortalServer::LogRequest(const httplib::Request& request, const httplib::Response& response) {
    const auto [path, query] = SplitTarget(request.target);
    LoggedRequest logged{request.method,  path, query, currentNote.action, currentNote.sign,
                         response.status, {}};
    for (const char* name : {"User-Agent", "Accept", "Accept-Language", "Content-Type", "Cookie",
                             "If-None-Match", "If-Modified-Since"}) {
        // Only headers the request really had are logged, so an absent header can be told from an
        // empty one.
        if (request.has_header(name)) {
            logged.headers.emplace_back(name, request.get_header_value(name));
        }
    }
    log_.Write(logged);
    // The next request on this thread may be for a page or picture, which does not set the note;
    // it would otherwise be logged with this request's action and signature result.
    currentNote = {};
}

}  // namespace portal
