#include "server/MetricsHttp.h"

#include "platform/core/Log.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace server {

namespace {

constexpr int64_t kClientTimeoutMs = 2000;
constexpr size_t kMaxRequestBytes = 4096;
constexpr size_t kMaxClients = 16;

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

}  // namespace

MetricsHttp::~MetricsHttp() {
    for (Client& c : clients) close(c.fd);
    if (listenFd >= 0) close(listenFd);
}

bool MetricsHttp::Listen(uint16_t port) {
    listenFd = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd < 0) return false;
    const int yes = 1;
    setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd, 8) != 0 ||
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        engine::log::Error("metrics: cannot listen on 127.0.0.1:{}: {}", port, std::strerror(errno));
        close(listenFd);
        listenFd = -1;
        return false;
    }
    SetNonBlocking(listenFd);
    boundPort = ntohs(addr.sin_port);
    return true;
}

void MetricsHttp::Poll(const std::function<std::string()>& body, int64_t nowMs) {
    if (listenFd < 0) return;
    for (int fd; clients.size() < kMaxClients && (fd = accept(listenFd, nullptr, nullptr)) >= 0;) {
        SetNonBlocking(fd);
        clients.push_back({fd, {}, nowMs});
    }
    for (Client& c : clients) {
        char buffer[1024];
        ssize_t n;
        while ((n = recv(c.fd, buffer, sizeof buffer, 0)) > 0) c.request.append(buffer, size_t(n));
        const bool complete =
            c.request.find("\r\n\r\n") != std::string::npos || c.request.find("\n\n") != std::string::npos;
        if (complete)
            Answer(c, body());
        else if (n == 0 || c.request.size() > kMaxRequestBytes || nowMs - c.acceptedAtMs > kClientTimeoutMs)
            Answer(c, {});
    }
    std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
}

// One short answer, written without waiting: the page is a few hundred bytes,
// which a fresh socket's send buffer always takes.
void MetricsHttp::Answer(Client& c, const std::string& body) {
    const std::string response =
        body.empty() ? std::string("HTTP/1.0 400 Bad Request\r\nContent-Length: 0\r\n\r\n")
                     : fmt::format("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: {}\r\n\r\n{}",
                                   body.size(), body);
    (void)send(c.fd, response.data(), response.size(), MSG_NOSIGNAL);
    close(c.fd);
    c.fd = -1;
}

}  // namespace server
