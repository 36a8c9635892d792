#pragma once
// A multicast event. Listeners are called in the order they subscribed.
//
// Invoking while listeners subscribe or unsubscribe (even from inside a
// listener) is safe: a listener removed during an Invoke is not called after
// its removal, one added during an Invoke is first called by the next Invoke,
// and when a listener destroys the event no further listener is called.
// The event owns its listeners; a Subscription token removes its listener when
// destroyed. Events are not copyable (listeners belong to one object); moving an
// event moves its listeners and their tokens stay valid. Main thread only.

#include "platform/core/Subscription.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    ~Event() { Clear(); }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            Clear();
            core = std::move(other.core);
        }
        return *this;
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a listener; keep the token for as long as the listener should stay.
    [[nodiscard]] Subscription Subscribe(Listener listener) {
        auto& c = EnsureCore();
        const auto id = ++c.nextId;
        c.entries.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return Subscription(core, id);
    }

    /// Calls every current listener with the arguments.
    void Invoke(Args... args) {
        if (!core) {
            return;
        }
        // The snapshot keeps each entry alive even if a listener unsubscribes it.
        const auto snapshot = core->entries;
        for (const auto& entry : snapshot) {
            if (entry->alive) {
                entry->listener(args...);
            }
        }
    }

    /// Removes every listener; their tokens become inactive.
    void Clear() {
        if (core) {
            for (auto& entry : core->entries) {
                entry->alive = false;
            }
        }
        core.reset();
    }

    std::size_t ListenerCount() const { return core ? core->entries.size() : 0; }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
        bool alive;
    };

    struct Core : detail::EventCore {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 0;

        void Remove(std::uint64_t id) override {
            std::erase_if(entries, [id](const auto& entry) {
                if (entry->id != id) {
                    return false;
                }
                entry->alive = false;
                return true;
            });
        }
    };

    Core& EnsureCore() {
        if (!core) {
            core = std::make_shared<Core>();
        }
        return *core;
    }

    std::shared_ptr<Core> core;
};

}  // namespace engine
