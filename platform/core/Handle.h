#pragma once
// Weak references to scene objects and components. Every engine::Object shares
// a small life anchor with the handles made to it; once the object is
// destroyed the anchor reads dead and every handle's Get() returns nullptr.
// A handle never keeps its target alive and never dangles.

#include <concepts>
#include <cstddef>
#include <memory>

namespace engine {

namespace detail {
struct LifeAnchor {
    bool alive = true;
};
}  // namespace detail

/// Base of everything a handle can point to (GameObject, Component).
class Object {
public:
    Object() = default;
    virtual ~Object() { anchor->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False once the object has been destroyed (its memory may still be
    /// around until the end of the frame).
    bool Alive() const { return anchor->alive; }
    const std::shared_ptr<detail::LifeAnchor>& LifeAnchor() const { return anchor; }

protected:
    /// Called when the object is destroyed: every handle to it reads null from now on.
    void MarkDead() { anchor->alive = false; }

private:
    std::shared_ptr<detail::LifeAnchor> anchor = std::make_shared<detail::LifeAnchor>();
};

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : target(target), anchor(target ? target->LifeAnchor() : nullptr) {}
    template <typename U>
    requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    /// The target, or nullptr once it has been destroyed (or for an empty handle).
    T* Get() const { return (anchor && anchor->alive) ? target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        target = nullptr;
        anchor.reset();
    }

    /// Handles are equal when they point to the same live target (all dead handles are equal).
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* target = nullptr;
    std::shared_ptr<detail::LifeAnchor> anchor;
};

}  // namespace engine
