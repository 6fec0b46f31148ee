/*
 * Plays a fixed set of answers over real sockets. The constructor opens the listening socket and
 * starts the thread, which takes one connection at a time, reads the request up to its blank line,
 * looks the path up and sends the answer before closing. Map, socket and port are set before the
 * thread starts; after that the two threads exchange the atomic counter and stop flag.
 */
#pragma once
// A small plain-HTTP server on 127.0.0.1 for the tests: a free port of its own, one thread answering each
// request by its path (status, body, a delay before the answer), stopped with the object. closedPort()
// gives a port nothing listens on.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace updatetest {

struct Answer {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
};

// The port stays 0 in the zeroed address, so the system picks a free one and getsockname reads it
// back. On failure the result is -1 and port keeps its value.
inline int listeningSocket(int& port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 8) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    port = ntohs(address.sin_port);
    return s;
}

inline int closedPort() {
    int port = 0;
    const int s = listeningSocket(port);
    ::close(s);
    return port;
}

class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, Answer> answers) : answers_(std::move(answers)) {
        socket_ = listeningSocket(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stopping_ = true;
        ::shutdown(socket_, SHUT_RDWR);
        ::close(socket_);
        // The thread uses the members, so it must end before they go. A delay still running is
        // waited out here.
        thread_.join();
    }
    std::string address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int requests() const { return requests_; }

private:
    void serve() {
        while (!stopping_) {
            const int c = ::accept(socket_, nullptr, nullptr);
            if (c < 0)
                return;
            std::string request;
            char buffer[4096];
            // A request may arrive in pieces; reading stops at the blank line or when the client
            // closes.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, std::size_t(n));
            }
            // Counted before the delay, so a client that gives up waiting still counts.
            ++requests_;
            // For "GET /versions.xml HTTP/1.1" from is 4 and the next space is at 17, which leaves
            // the 13 characters of the path.
            const std::size_t from = request.find(' ') + 1;
            const std::string path = request.substr(from, request.find(' ', from) - from);
            auto it = answers_.find(path);
            const Answer answer = it == answers_.end() ? Answer{404, "not here", {}} : it->second;
            std::this_thread::sleep_for(answer.delay);
            const std::string head = "HTTP/1.1 " + std::to_string(answer.status) +
                                     " X\r\nContent-Length: " + std::to_string(answer.body.size()) +
                                     "\r\nConnection: close\r\n\r\n";
            const std::string all = head + answer.body;
            // send may take part of a large answer, so the loop goes on from what was sent.
            // MSG_NOSIGNAL turns a client that hung up into an error instead of a signal that
            // would end the test process.
            for (std::size_t sent = 0; sent < all.size();) {
                const ssize_t n = ::send(c, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += std::size_t(n);
            }
            ::close(c);
        }
    }

    std::map<std::string, Answer> answers_;
    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

} // namespace updatetest
