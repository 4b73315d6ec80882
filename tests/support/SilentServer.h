#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A loopback server that accepts every connection and never answers: the portal of a player whose
// network has gone quiet. Connections are held open until the server is destroyed.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string Origin() const;
    // Connections accepted so far.
    int Accepted() const;

private:
    void Serve();

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<int> connections_;
    std::thread thread_;
};

}  // namespace testsupport
