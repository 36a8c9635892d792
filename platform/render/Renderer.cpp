/*
 * Runs the camera loop without drawing, so frame statistics exist in headless runs too, and saves
 * any renderer's captured screen as a PNG.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderTarget.h"

namespace engine {

void NullRenderer::RenderFrame(int screenWidth, int screenHeight) {
    stats_ = FrameStats{};
    // The cast keeps the division in floating point: 1920 by 1080 gives about 1.78 instead of 1. A
    // height of zero falls back to 1.
    float screenAspect = screenHeight > 0 ? static_cast<float>(screenWidth) / screenHeight : 1.0f;
    for (const Camera* cam : CamerasInOrder()) {
        float aspect = cam->target ? cam->target->Aspect() : screenAspect;
        stats_.drawCalls += BuildDrawList(*cam, aspect).Count();
        ++stats_.cameras;
    }
}

bool CaptureScreenToPng(Renderer& renderer, const std::filesystem::path& path) {
    auto image = renderer.CaptureScreen();
    if (!image) {
        log::Error("Screen capture unavailable, {} not written", path.string());
        return false;
    }
    return image->SavePng(path);
}

}  // namespace engine
