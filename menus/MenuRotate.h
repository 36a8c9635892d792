#pragma once
/// MenuRotate: the base of the drag-to-rotate components of the menu (the car on display, the
/// camera pivot around it). A UIDragZone feeds it drag steps; when the finger lifts, the object
/// coasts at a share of the recent drag speed, which falls to zero over time.
///
/// Drag steps are measured in screen widths (one unit = the whole screen width). The coasting
/// speed `inertia` is in drag units per second, turned into degrees by rotationMtl.
#include <array>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace baton {

class MenuRotate : public engine::Component {
public:
    /// Number of recent drag samples averaged into the coasting speed.
    static constexpr int kSampleCount = 5;

    /// How fast the coasting speed falls to zero, units per second per second.
    float inertiaDropSpeed = 0.1f;
    /// Share of the recent drag speed that carries on as coasting speed when the finger lifts.
    float inertiaMtl = 0.3f;
    /// Degrees of turn per unit of drag (one screen width).
    float rotationMtl = 360.0f;
    /// The coasting speed, units per second.
    float inertia = 0.0f;
    /// The last drag samples; all 0 at start and never cleared.
    std::array<float, kSampleCount> deltaSamples{};
    /// The slot written last (the first sample goes to slot 1).
    int curSampleIndex = 0;

    /// True while the player's finger is down.
    bool DragMode() const { return dragMode; }
    /// Going into drag mode stops the coasting; leaving it starts coasting at inertiaMtl x the
    /// average of the samples.
    void SetDragMode(bool value);

    /// Hooks for designer-set events (camera spot actions); nothing in the base.
    virtual void Activate() {}
    virtual void Deactivate() {}
    /// One drag step, in screen widths (only x is used); nothing in the base.
    virtual void SetDelta(glm::vec2 delta) { (void)delta; }

    /// Coasting: turns by inertia x rotationMtl x frame time degrees while not dragged, and lets
    /// the coasting speed fall towards 0.
    void Update() override;

protected:
    /// Writes a sample into the next slot of the ring.
    void RecordSample(float sample);
    /// Turns this object about its own up axis through its own position, degrees.
    void TurnAboutUp(float degrees);

private:
    bool dragMode = false;
};

}  // namespace baton
