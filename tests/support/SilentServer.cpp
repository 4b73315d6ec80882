/*
 * Accepts connections on a background thread and keeps them without reading or writing. Serve
 * sleeps in poll on the listener and on a pipe, and the destructor writes to that pipe to end it.
 * connections_ is shared with Accepted, so both take the mutex.
 */
#include "tests/support/SilentServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

SilentServer::SilentServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::listen(listener_, 64) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
    }
    if (::pipe2(wake_, O_CLOEXEC) != 0) {
        wake_[0] = wake_[1] = -1;
    }
    // Started last, because Serve copies the listener and the pipe's read end into its poll set at
    // once.
    thread_ = std::thread(&SilentServer::Serve, this);
}

SilentServer::~SilentServer() {
    if (wake_[1] >= 0) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_[1], &stop, 1);
    }
    // Once the thread has ended nothing else adds connections, so the list is walked without the
    // lock.
    thread_.join();
    for (int connection : connections_) {
        ::close(connection);
    }
    for (int fd : {listener_, wake_[0], wake_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

std::string SilentServer::Origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

int SilentServer::Accepted() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(connections_.size());
}

void SilentServer::Serve() {
    pollfd watched[] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // Without a time limit poll wakes only for a connection or the stop byte, and the byte is
    // checked first, so a stop wins over a waiting connection.
    while (::poll(watched, 2, -1) >= 0 && (watched[1].revents & POLLIN) == 0) {
        if ((watched[0].revents & POLLIN) != 0) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                std::lock_guard lock(mutex_);
                // Keeping the descriptor open is what leaves the client waiting; closing it would
                // show as a hang-up.
                connections_.push_back(connection);
            }
        }
    }
}

}  // namespace testsupport
