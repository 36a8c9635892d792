#pragma once
// The counters of every loop of a process, gathered for the metrics page.
// Each loop posts a copy of its Metrics now and then from its own thread;
// the page is rendered from those copies (and the directory's status) in the
// Prometheus text format, on whatever thread serves it.

#include "server/Directory.h"
#include "server/Metrics.h"

#include <mutex>
#include <string>
#include <vector>

namespace server {

class MetricsBoard {
public:
    /// A slot for one loop of `role` ("master" or "game"); call before the loops run.
    size_t Add(std::string role);
    void Publish(size_t slot, const Metrics& metrics);
    /// The directory whose status and view the page reports (optional).
    void Watch(const Directory* directory) { this->directory = directory; }
    /// The page: rooms, players and connections of the process first, then
    /// every family with its help and type.
    std::string Render() const;

private:
    struct Slot {
        std::string role;
        Metrics metrics;
    };

    mutable std::mutex mutex;
    std::vector<Slot> slots;
    const Directory* directory = nullptr;
};

}  // namespace server
