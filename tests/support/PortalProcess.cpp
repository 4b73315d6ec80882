/*
 * Starts a portal as a child process, learns its address from the first line it prints and steers
 * it over HTTP. The constructor gathers the arguments, spawns the program, and keeps pid_ for Stop
 * and baseUrl_ for Origin. Post builds its URL on Origin and carries SetScenario, Reset and
 * HeldAnswers, while SetRawAnswer goes through SetScenario. Requests takes another path: it reads
 * the log the portal was told to write in Folder(), and RequestsOf filters what it returns.
 */
#include "tests/support/PortalProcess.h"

#include <curl/curl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/TestAuthority.h"

// POSIX leaves this declaration to the program; posix_spawn gets it so that the portal inherits
// the environment.
extern char** environ;

namespace testsupport {
namespace {

// Packs three bytes at a time into 24 bits and writes them as four 6-bit digits, with '=' for each
// byte the last group lacks. "Ma" makes the group 0x4D6100, digits 19, 22 and 4, and so "TWE=".
std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // The cast keeps a byte of 0x80 or more from being sign-extended over the rest of the
        // group.
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kDigits[(group >> 18) & 63];
        text += kDigits[(group >> 12) & 63];
        text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

// Reads one line from the descriptor, waiting at most the given time in all.
std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    pollfd watched{fd, POLLIN, 0};
    while (poll(&watched, 1, timeoutMs) > 0) {
        char c = 0;
        // Reading single bytes leaves what follows the newline in the pipe. End of file or an
        // error ends the line too, so a portal that dies early gives a short or empty one.
        if (read(fd, &c, 1) != 1 || c == '\n') {
            break;
        }
        line.push_back(c);
    }
    return line;
}

// The portal's certificate and key options for the transport.
std::vector<std::string> TlsArgs(PortalTransport transport) {
    const TestAuthority& files = TestCertificates();
    switch (transport) {
        case PortalTransport::Tls:
            return {"--tls-cert", files.portalCert, "--tls-key", files.portalKey};
        case PortalTransport::UntrustedTls:
            return {"--tls-cert", files.strangerCert, "--tls-key", files.strangerKey};
        // In clear there is nothing to pass, and the empty list below leaves the command line as
        // it is.
        case PortalTransport::Plain:
            break;
    }
    return {};
}

}  // namespace

PortalProcess::PortalProcess(std::string signKey, std::vector<std::string> extraArgs,
                             PortalTransport transport)
    : transport_(transport) {
    TrustTestAuthority();
    // Port 0 lets the system pick a free port, which is why the address has to be read back from
    // the portal's output.
    std::vector<std::string> args = {ORVIX_PORTAL_EXE,
                                     "--port",
                                     "0",
                                     "--db",
                                     (Folder() / "portal.db").string(),
                                     "--request-log",
                                     (Folder() / "requests.log").string(),
                                     "--test-control"};
    if (!signKey.empty()) {
        args.insert(args.end(), {"--sign-key", signKey});
    }
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    const std::vector<std::string> tls = TlsArgs(transport);
    args.insert(args.end(), tls.begin(), tls.end());
    // argv points into the strings of args, so args must not change from here until the spawn; the
    // list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the drain below would never see end of file after
    // the portal has ended.
    close(out[1]);
    // posix_spawn returns its error number. Resetting pid_ keeps Stop from signalling a process
    // that was never started.
    if (spawned != 0) {
        pid_ = -1;
        close(out[0]);
        return;
    }
    baseUrl_ = ReadLine(out[0], 15000);
    // The rest of its output is not needed; closing the pipe would make its writes fail, so the
    // descriptor is handed to a reader that drains it until the portal ends.
    const int drain = out[0];
    // The thread is detached and may outlive this object, so it captures the descriptor by value
    // and closes it itself.
    std::thread([drain] {
        char buffer[4096];
        while (read(drain, buffer, sizeof buffer) > 0) {
        }
        close(drain);
    }).detach();
    const std::string scheme = transport == PortalTransport::Plain ? "http://" : "https://";
    // A first line without the expected scheme, such as an error message or nothing at all, leaves
    // baseUrl_ empty and Running() false. pid_ stays set, so Stop still ends the process.
    if (baseUrl_.rfind(scheme, 0) != 0) {
        baseUrl_.clear();
    }
}

PortalProcess::~PortalProcess() {
    Stop();
}

int PortalProcess::Stop() {
    int status = -1;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waiting reaps the child and fills in the status; clearing pid_ then turns a second call,
        // such as the destructor's after an explicit Stop, into a plain -1.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    return status;
}

std::string PortalProcess::Origin() const {
    const std::size_t host = baseUrl_.find("://");
    return host == std::string::npos ? baseUrl_ : baseUrl_.substr(0, baseUrl_.find('/', host + 3));
}

std::vector<Json::Value> PortalProcess::Requests() const {
    std::vector<Json::Value> requests;
    std::ifstream log(Folder() / "requests.log");
    Json::CharReaderBuilder builder;
    std::string line;
    while (std::getline(log, line)) {
        Json::Value entry;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        if (!reader->parse(line.data(), line.data() + line.size(), &entry, &errors)) {
            // Drops whatever a failed parse left behind. The entry is still added, so positions in
            // the result match the lines of the log, which the `from` of RequestsOf counts on.
            entry = Json::Value();
        }
        requests.push_back(entry);
    }
    return requests;
}

std::vector<std::map<std::string, std::string>> PortalProcess::RequestsOf(const std::string& action,
                                                                          std::size_t from) const {
    std::vector<std::map<std::string, std::string>> found;
    const std::vector<Json::Value> requests = Requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
        if (requests[i]["action"].asString() == action) {
            std::map<std::string, std::string> fields;
            for (auto& [name, value] : ParseQuery(requests[i]["query"].asString())) {
                // emplace keeps the value already there, so the first of several fields with the
                // same name wins.
                fields.emplace(std::move(name), std::move(value));
            }
            found.push_back(std::move(fields));
        }
    }
    return found;
}

bool PortalProcess::Post(const std::string& path, const std::string& body,
                         std::string* answer) const {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return false;
    }
    const std::string url = Origin() + path;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // libcurl does not copy the POST data, so body has to stay alive until the transfer is done.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const TestAuthority& files = TestCertificates();
    // A portal with the stranger's certificate is checked against the stranger's authority, so
    // test control reaches it although other clients refuse it.
    const std::string authority = transport_ == PortalTransport::UntrustedTls
                                      ? files.strangerAuthority.string()
                                      : files.authority.string();
    curl_easy_setopt(curl, CURLOPT_CAINFO, authority.c_str());
    std::string received;
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION,
        +[](char* data, std::size_t size, std::size_t count, void* into) {
            static_cast<std::string*>(into)->append(data, size * count);
            return size * count;
        });
    long status = 0;
    const bool ok = curl_easy_perform(curl) == CURLE_OK &&
                    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
                    status == 200;
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // The body is handed over on failure too, so a caller has to look at the result first.
    if (answer != nullptr) {
        *answer = std::move(received);
    }
    return ok;
}

bool PortalProcess::SetScenario(const std::string& json) const {
    return Post("/_test/scenario", json);
}

bool PortalProcess::SetRawAnswer(const std::string& action, const std::string& body) const {
    Json::Value scenario;
    // Base64 lets bytes that are not valid JSON text travel inside the scenario.
    scenario["actions"][action]["body_base64"] = Base64(body);
    return SetScenario(Json::writeString(Json::StreamWriterBuilder(), scenario));
}

bool PortalProcess::Reset() const {
    return Post("/_test/reset", "{}");
}

int PortalProcess::HeldAnswers() const {
    std::string answer;
    if (!Post("/_test/held", "{}", &answer)) {
        return -1;
    }
    Json::Value root;
    std::istringstream in(answer);
    // An answer that is not JSON, or has no whole number under "held", counts as no answer.
    if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &root, nullptr) ||
        !root["held"].isInt()) {
        return -1;
    }
    return root["held"].asInt();
}

}  // namespace testsupport
