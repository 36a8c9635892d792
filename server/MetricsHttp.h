#pragma once
// The metrics page on a loopback TCP port, served by cpp-httplib on a thread
// of its own: every GET gets the page its callback renders, as Prometheus
// text. Slow or silent clients are dropped by the library's time-outs, and a
// single worker answers, so scraping never competes with the service loops.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace server {

class MetricsHttp {
public:
    MetricsHttp();
    ~MetricsHttp();
    MetricsHttp(const MetricsHttp&) = delete;
    MetricsHttp& operator=(const MetricsHttp&) = delete;

    /// Serves `page` on 127.0.0.1:`port` (0 = any free port); false, logged, if it cannot.
    bool Listen(uint16_t port, std::function<std::string()> page);
    uint16_t Port() const { return boundPort; }
    void Stop();

private:
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    std::atomic<bool> listening{false};
    uint16_t boundPort = 0;
};

}  // namespace server
