/*
 * Connects the loop's render hook to a renderer chosen on the first draw. Every driver may be
 * called each frame, but only the first active one in the registry goes on to draw. That driver
 * publishes its renderer as the current one, and withdraws it before the renderer is freed.
 */
#include "platform/render/RenderDriver.h"

#include <GLES3/gl3.h>

#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

RenderDriver::RenderDriver() { RenderRegistry<RenderDriver>::Add(this); }

RenderDriver::~RenderDriver() {
    RenderRegistry<RenderDriver>::Remove(this);
    // Clears the shared pointer only if it is this driver's renderer, so another driver's stays in
    // place; members are freed after this body.
    if (Renderer::Current() == renderer_.get()) {
        Renderer::SetCurrent(nullptr);
    }
}

void RenderDriver::Awake() {
    if (Loop* loop = Loop::Current()) {
        // The callback captures `this`, so the hook must be released before the driver goes away.
        hook_ = loop->AddRenderHook([this](float) { Draw(); });
    }
}

void RenderDriver::CreateRenderer() {
    // Without a current context glGetString answers null: a headless run. The
    // window may open after the scene was built, so this waits for the first draw.
    gpu_ = glGetString(GL_VERSION) != nullptr;
    if (gpu_) {
        auto gl = std::make_unique<GlRenderer>();
        if (!gl->IsReady()) {
            log::Error("The 3D renderer could not start; the world will not be drawn");
        }
        // Kept even when not ready, so creation is not retried and the error is not logged again
        // every frame.
        renderer_ = std::move(gl);
    } else {
        renderer_ = std::make_unique<NullRenderer>();
    }
}

void RenderDriver::OnDestroy() {
    hook_.Reset();
    if (Renderer::Current() == renderer_.get()) {
        Renderer::SetCurrent(nullptr);
    }
}

void RenderDriver::Draw() {
    const auto& drivers = RenderRegistry<RenderDriver>::All();
    // The registry is in creation order, so the first active entry is the oldest; disabling it
    // hands drawing to the next.
    auto first = std::find_if(drivers.begin(), drivers.end(), [](RenderDriver* d) { return d->IsActiveAndEnabled(); });
    if (first == drivers.end() || *first != this) {
        return;
    }
    if (!renderer_) {
        CreateRenderer();
    }
    Renderer::SetCurrent(renderer_.get());
    // Holds x, y, width and height; without GL these defaults give the null renderer a 1280 x 720
    // frame.
    GLint viewport[4] = {0, 0, 1280, 720};
    if (gpu_) {
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    renderer_->RenderFrame(viewport[2], viewport[3]);
    if (gpu_) {
        // Leave the state the widget layer expects after us.
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glDisable(GL_DEPTH_TEST);
        glFrontFace(GL_CCW);
        glUseProgram(0);
        glBindVertexArray(0);
    }
}

}  // namespace engine
