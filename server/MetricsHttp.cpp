/*
 * Runs an HTTP server on its own thread: Listen binds and starts it, Stop ends its loop and joins
 * the thread, and the destructor calls Stop.
 */
#include "server/MetricsHttp.h"

#include "platform/core/Log.h"

#include <httplib.h>

namespace server {

namespace {

constexpr char kHost[] = "127.0.0.1";
constexpr time_t kTimeoutSeconds = 2;

}  // namespace

MetricsHttp::MetricsHttp() = default;

MetricsHttp::~MetricsHttp() { Stop(); }

bool MetricsHttp::Listen(uint16_t port, std::function<std::string()> page) {
    http = std::make_unique<httplib::Server>();
    http->new_task_queue = [] { return new httplib::ThreadPool(1); };
    http->set_read_timeout(kTimeoutSeconds);
    http->set_write_timeout(kTimeoutSeconds);
    http->Get(R"(/.*)", [page = std::move(page)](const httplib::Request&, httplib::Response& response) {
        response.set_content(page(), "text/plain; version=0.0.4; charset=utf-8");
    });
    // Binding happens on the caller's thread, so a failure can be returned and the real port is
    // known before the server thread starts.
    const int bound = port == 0 ? http->bind_to_any_port(kHost) : (http->bind_to_port(kHost, port) ? port : -1);
    if (bound <= 0) {
        engine::log::Error("metrics: cannot listen on {}:{}", kHost, port);
        http.reset();
        return false;
    }
    boundPort = static_cast<uint16_t>(bound);
    // Set before the thread exists: if the thread set it, a Stop right after Listen could see
    // false and skip the wait for the loop.
    listening = true;
    thread = std::thread([this] {
        http->listen_after_bind();
        listening = false;
    });
    return true;
}

// The library's stop does nothing until its loop runs, so it waits for that.
void MetricsHttp::Stop() {
    if (!http) return;
    while (listening && !http->is_running()) std::this_thread::yield();
    http->stop();
    if (thread.joinable()) thread.join();
    http.reset();
}

}  // namespace server
