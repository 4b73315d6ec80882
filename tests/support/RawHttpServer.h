#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A loopback server that answers every request with the same raw bytes and then closes the
// connection, so a test can send what no well-behaved server would (a body cut short).
class RawHttpServer {
public:
    explicit RawHttpServer(std::string response);
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string Origin() const;
    // The request lines received so far.
    std::vector<std::string> Requests() const;

    // A complete answer with the given status and body.
    static std::string Answer(int status, const std::string& body);

private:
    void Serve();
    void Reply(int connection);

    std::string response_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace testsupport
