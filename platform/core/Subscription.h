#pragma once
// A move-only token for one listener of an Event. Destroying it (or calling
// Reset) removes the listener; Release keeps the listener for as long as the
// event lives. A token that outlives its event is harmless.

#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
/// What a Subscription needs of an event: removing a listener by id.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> event, std::uint64_t id) : event(std::move(event)), id(id) {}
    ~Subscription() { Reset(); }

    Subscription(Subscription&& other) noexcept : event(std::move(other.event)), id(other.id) { other.event.reset(); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event = std::move(other.event);
            id = other.id;
            other.event.reset();
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    /// Removes the listener now (no-op if already removed or released).
    void Reset() {
        if (auto core = event.lock()) {
            core->Remove(id);
        }
        event.reset();
    }

    /// Lets go of the token: the listener stays subscribed for the event's lifetime.
    void Release() { event.reset(); }

    /// True while this token still controls a listener of a live event.
    bool Active() const { return !event.expired(); }

private:
    std::weak_ptr<detail::EventCore> event;
    std::uint64_t id = 0;
};

}  // namespace engine
