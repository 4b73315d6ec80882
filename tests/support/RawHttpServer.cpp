/*
 * Serves one fixed response over loopback from a background thread. The constructor opens the
 * listener and starts Serve, which takes connections one after another and hands each to Reply.
 * Reply notes the request line in requests_, which the test's thread reads through Requests under
 * the same mutex.
 */
#include "tests/support/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

RawHttpServer::RawHttpServer(std::string response) : response_(std::move(response)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port was left at 0, so getsockname is needed to learn which one the system chose. On
    // failure port_ stays 0 and no thread starts.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

RawHttpServer::~RawHttpServer() {
    // The flag must be set before the join, and the listener closed after it, since Serve polls
    // that descriptor until it returns.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listener_ >= 0) {
        close(listener_);
    }
}

std::string RawHttpServer::Origin() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> RawHttpServer::Requests() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::string RawHttpServer::Answer(int status, const std::string& body) {
    // Answer(404, "no") starts with "HTTP/1.1 404 X" and declares a Content-Length of 2.
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void RawHttpServer::Serve() {
    pollfd watched{listener_, POLLIN, 0};
    while (!stop_) {
        // The 50 ms limit bounds how long an idle server takes to notice stop_.
        if (poll(&watched, 1, 50) <= 0) {
            continue;
        }
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection >= 0) {
            Reply(connection);
            close(connection);
        }
    }
}

// Reads the request head, then sends the bytes; the client may hang up early.
void RawHttpServer::Reply(int connection) {
    std::string head;
    pollfd watched{connection, POLLIN, 0};
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && poll(&watched, 1, 5000) > 0) {
        const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
        // A client that leaves before its head is complete is neither recorded nor answered.
        if (got <= 0) {
            return;
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    {
        // Recorded before the first byte goes out, so a client that has its answer finds its
        // request in the list. The block frees the mutex before the slower sending.
        const std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(head.substr(0, head.find("\r\n")));
    }
    std::size_t sent = 0;
    while (sent < response_.size()) {
        const ssize_t put =
            send(connection, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(put);
    }
    shutdown(connection, SHUT_WR);
}

}  // namespace testsupport
