/*
 * Moves the content under the viewport by dragging or by coasting at the release speed. Both go
 * through MoveBy, which converts screen px to reference px and limits the result with Constrain, a
 * virtual that derived lists can replace. BeforeChildrenLayout then places the content from the
 * scroll position.
 */
#include "platform/ui/ScrollView.h"

#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

/// Below this coasting speed (screen px per second) the content stops.
constexpr float kStopSpeed = 1.0f;
/// Frame time assumed when the clock has not run yet, s.
constexpr float kFallbackFrameTime = 1.0f / 60.0f;

float FrameTime() {
    // HandleDrag divides by this value, so it must not be zero.
    const float dt = engine::Time::UnscaledDeltaTime();
    return dt > 0.0f ? dt : kFallbackFrameTime;
}

}  // namespace

ScrollView::ScrollView() { SetRaycastTarget(true); }

Widget* ScrollView::Content() const {
    const auto children = ChildWidgets();
    return children.empty() ? nullptr : children.front();
}

float ScrollView::ScaleNow() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? std::max(canvas->Scale(), 0.001f) : 1.0f;
}

glm::vec2 ScrollView::MaxScroll() const {
    const Widget* content = Content();
    if (!content) {
        return {0.0f, 0.0f};
    }
    // Content smaller than the viewport gives 0, since a negative maximum would make the clamp
    // range invalid.
    const glm::vec2 room = glm::max(content->Size() - Size(), glm::vec2(0.0f));
    return {horizontal ? room.x : 0.0f, vertical ? room.y : 0.0f};
}

glm::vec2 ScrollView::Constrain(glm::vec2 position) const { return glm::clamp(position, glm::vec2(0.0f), MaxScroll()); }

void ScrollView::SetScrollPosition(glm::vec2 position) { scroll = Constrain(position); }

void ScrollView::SetDecelerationRate(float rate) { decelerationRate = std::clamp(rate, 0.0f, 1.0f); }

void ScrollView::MoveBy(glm::vec2 screenDelta) {
    const glm::vec2 mask{horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f};
    // The scroll position runs against the content's movement: a drag of 30 px to the right at
    // scale 1.5 lowers scroll.x by 20.
    const glm::vec2 wanted = scroll - mask * screenDelta / ScaleNow();
    scroll = Constrain(wanted);
    // Coasting into an edge stops on that axis.
    for (int axis = 0; axis < 2; ++axis) {
        if (scroll[axis] != wanted[axis]) {
            velocity[axis] = 0.0f;
        }
    }
}

void ScrollView::HandleBeginDrag(const PointerEvent&) {
    dragging = true;
    velocity = dragVelocity = {0.0f, 0.0f};
}

void ScrollView::HandleDrag(const PointerEvent& e) {
    MoveBy(e.delta);
    dragVelocity = e.delta / FrameTime();
}

void ScrollView::HandleEndDrag(const PointerEvent&) {
    dragging = false;
    velocity = dragVelocity;
}

void ScrollView::HandlePointerCancel() {
    // Unlike the end of a drag, a cancel leaves no coasting.
    dragging = false;
    velocity = {0.0f, 0.0f};
}

void ScrollView::BeforeChildrenLayout() {
    Widget* content = Content();
    if (!content) {
        return;
    }
    const glm::vec2 viewport = Size();
    glm::vec2 size = content->Size();
    if (!horizontal) {
        size.x = viewport.x;
    }
    if (!vertical) {
        size.y = viewport.y;
    }
    // Constrained again here because the content or the viewport may have changed size since the
    // last move.
    scroll = Constrain(scroll);
    content->SetRect(-scroll, size, {0.0f, 0.0f});
}

void ScrollView::Update() {
    if (dragging || velocity == glm::vec2(0.0f)) {
        return;
    }
    const float dt = engine::Time::UnscaledDeltaTime();
    MoveBy(velocity * dt);
    // Raising the rate to dt makes the decay independent of the frame rate: at 0.135, 13.5 % of
    // the speed is left after one second.
    velocity *= std::pow(decelerationRate, dt);
    // The decay alone only approaches zero, so slow coasting is cut off here.
    if (glm::length(velocity) < kStopSpeed) {
        velocity = {0.0f, 0.0f};
    }
}

}  // namespace engine::ui
