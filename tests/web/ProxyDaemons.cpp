/*
 * Starts real proxy programs for the tests and stops them again. Each factory picks a free
 * loopback port, writes a configuration into the object's temporary folder and hands the command
 * line to Start, which forks, executes it and polls until the port accepts connections. Only then
 * is port_ set, so it doubles as the sign of success, while why_ holds the reason for a failure.
 * The factories return an object either way, so callers check Running() first. The destructor ends
 * the whole process group.
 */
#include "tests/web/ProxyDaemons.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace testsupport {
namespace {

// Binding to port 0 makes the kernel choose an unused port; getsockname reads it back and the
// socket is closed so that the daemon can bind it.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool open = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return open;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // chmod. Mode 0644 lets squid read it under its own user, whatever the umask.
    std::ofstream(file) << text;
    chmod(file.c_str(), 0644);
}

// Runs the command through the shell, so builtins such as "command -v" work. Only standard output
// is returned, without its trailing newlines; the exit status is dropped, and a command that
// prints nothing gives an empty string.
std::string Run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        pclose(pipe);
    }
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return output;
}

}  // namespace

std::unique_ptr<ProxyDaemon> ProxyDaemon::Squid(const std::string& user,
                                                const std::string& password) {
    auto squid = std::make_unique<ProxyDaemon>();
    const auto& dir = squid->folder_.path();
    chmod(dir.c_str(), 0777);  // squid drops to its own user for its logs
    const int port = FreePort();
    Write(dir / "hosts", std::string("127.0.0.1 ") + kProxiedPortalHost + "\n");
    std::ostringstream config;
    config << "http_port 127.0.0.1:" << port << "\n"
           << "pid_filename " << (dir / "squid.pid").string() << "\n"
           << "cache_log " << (dir / "cache.log").string() << "\n"
           << "access_log " << (dir / "access.log").string() << "\n"
           << "coredump_dir " << dir.string() << "\n"
           << "cache deny all\ncache_mem 8 MB\nshutdown_lifetime 0 seconds\n"
           << "hosts_file " << (dir / "hosts").string() << "\n";
    // Without a password, user is ignored. Squid takes the first http_access line that matches, so
    // "deny all" has to come last in both branches.
    if (password.empty()) {
        config << "http_access allow localhost\nhttp_access deny all\n";
    } else {
        // The password file holds a salted hash made by openssl, in the user:hash form that
        // basic_ncsa_auth reads.
        Write(dir / "passwd", user + ":" + Run("openssl passwd -apr1 '" + password + "'") + "\n");
        config
            << "auth_param basic program /usr/lib/squid/basic_ncsa_auth "
            << (dir / "passwd").string() << "\n"
            << "acl player proxy_auth REQUIRED\nhttp_access allow player\nhttp_access deny all\n";
    }
    Write(dir / "squid.conf", config.str());
    // -N keeps squid in the foreground, so the forked pid stays the daemon's own and can be waited
    // for and signalled.
    squid->Start(port, {"squid", "-N", "-f", (dir / "squid.conf").string()});
    return squid;
}

// Only the upstream's port is copied into the configuration, so the squid must already be running
// and must outlive this object.
std::unique_ptr<ProxyDaemon> ProxyDaemon::Tinyproxy(const ProxyDaemon& upstream) {
    auto tiny = std::make_unique<ProxyDaemon>();
    const auto& dir = tiny->folder_.path();
    const int port = FreePort();
    std::ostringstream config;
    config << "Port " << port << "\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\n"
           << "LogLevel Connect\nLogFile \"" << (dir / "tinyproxy.log").string() << "\"\n"
           << "Allow 127.0.0.1\nUpstream http 127.0.0.1:" << upstream.Port() << "\n";
    Write(dir / "tinyproxy.conf", config.str());
    tiny->Start(port, {"tinyproxy", "-d", "-c", (dir / "tinyproxy.conf").string()});
    return tiny;
}

void ProxyDaemon::Start(int port, const std::vector<std::string>& command) {
    const std::string& program = command.front();
    if (Run("command -v " + program).empty()) {
        why_ = program + " is not installed";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // The child leads a new group whose id equals its pid, which is what kill(-pid_) in the
        // destructor addresses.
        setpgid(0, 0);  // its helpers end with it
        const std::string log = (folder_.path() / "stderr.log").string();
        if (freopen(log.c_str(), "w", stderr) == nullptr ||
            freopen("/dev/null", "w", stdout) == nullptr) {
            // _exit skips the exit handlers and the buffered output that the child inherited from
            // the test process.
            _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Accepts(port)) {
        // waitpid returns the pid once the child has ended, for instance with 127 after a failed
        // execvp, so such a start is reported at once and not after 20 seconds.
        if (std::chrono::steady_clock::now() > until || waitpid(pid_, nullptr, WNOHANG) == pid_) {
            why_ = program + " did not listen: " + ReadFile(folder_.path() / "stderr.log");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    port_ = port;
}

ProxyDaemon::~ProxyDaemon() {
    if (pid_ > 0) {
        kill(-pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Zero means still running. After 10 seconds SIGKILL follows, which cannot be ignored, so
        // the blocking waitpid returns.
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(-pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(-pid_, SIGKILL);  // helpers left behind
    }
}

std::string ProxyDaemon::Address() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

int ProxyDaemon::RequestsForPortal() const {
    // A log that does not exist yet reads as no lines and gives 0. Tinyproxy logs to another file,
    // so the count is meaningful for squid only.
    std::ifstream log(folder_.path() / "access.log");
    int count = 0;
    for (std::string line; std::getline(log, line);) {
        count += line.find(kProxiedPortalHost) != std::string::npos ? 1 : 0;
    }
    return count;
}

}  // namespace testsupport
