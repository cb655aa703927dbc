#pragma once
// Loopback pieces of the web tests. HttpLoopback: an HTTP server on 127.0.0.1; the test adds
// its routes to server(), then Start() binds a free port and listens on a thread of its own
// until the object goes. Declare it after whatever its routes use, so that it stops before
// those are destroyed. Also a port nobody listens on, and stepping frames until a transfer ends.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/harness.hpp"

namespace nf::test {

class HttpLoopback {
public:
    HttpLoopback() = default;
    HttpLoopback(const HttpLoopback&) = delete;
    HttpLoopback& operator=(const HttpLoopback&) = delete;
    ~HttpLoopback() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }

    httplib::Server& server() { return server_; }

    // Returns once the server is accepting connections.
    void Start() {
        server_.set_keep_alive_max_count(1);  // no idle connections to wait for at stop
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A port on 127.0.0.1 with nobody listening (bound for a moment, then closed).
inline int ClosedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Steps frames, with real time passing between them for the loopback transfers, until pred
// holds; false after `seconds` of wall time.
template <class Pred>
inline bool StepUntil(nf::HeadlessHarness& h, Pred pred, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace nf::test
