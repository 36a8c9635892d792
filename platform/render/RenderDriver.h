#pragma once
// Draws the world once per frame from the loop's render hook: with a GL context
// current (a window's) through GlRenderer, otherwise (headless) through the
// NullRenderer. Put one on an object of every scene that shows 3D; with several
// scenes loaded only the oldest live driver draws, so nothing is drawn twice.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Subscription.h"
#include "platform/render/Renderer.h"

namespace engine {

class RenderDriver : public Component {
public:
    RenderDriver();
    ~RenderDriver() override;

    void Awake() override;
    void OnDestroy() override;

    /// The renderer in use (null before the first draw).
    Renderer* GetRenderer() const { return renderer_.get(); }
    /// True when a GL context was current at the first draw.
    bool IsGpu() const { return gpu_; }

    /// Draws every camera into the current viewport's size (the window's drawable).
    void Draw();

private:
    void CreateRenderer();

    std::unique_ptr<Renderer> renderer_;
    Subscription hook_;
    bool gpu_ = false;
};

}  // namespace engine
