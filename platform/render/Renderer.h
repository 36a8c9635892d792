#pragma once
// The interface the app shell drives once per frame: draw every camera, and read
// back what was drawn. GlRenderer draws with OpenGL ES 3.0; NullRenderer does
// the same culling without a GPU for headless runs.

#include <cstddef>
#include <optional>

#include "platform/render/Image.h"

namespace engine {

class RenderTarget;

struct FrameStats {
    size_t cameras = 0;    ///< cameras drawn last frame
    size_t drawCalls = 0;  ///< mesh draws last frame (sub-meshes, all cameras)
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Draws every live camera (lowest depth first) into its target, or into the
    /// screen of `screenWidth` x `screenHeight` pixels.
    virtual void RenderFrame(int screenWidth, int screenHeight) = 0;
    /// The screen as last drawn; nothing when there is no screen to read.
    virtual std::optional<Image> CaptureScreen() = 0;
    /// The resolved colour of `target`; nothing when it was never drawn.
    virtual std::optional<Image> CaptureTarget(const RenderTarget& target) = 0;

    const FrameStats& LastFrame() const { return stats_; }

    /// The renderer the app shell installed, or null (not owned).
    static Renderer* Current() { return current_; }
    static void SetCurrent(Renderer* renderer) { current_ = renderer; }

protected:
    FrameStats stats_;

private:
    static inline Renderer* current_ = nullptr;
};

/// Culls and counts like the GL renderer but draws nothing; captures are empty.
class NullRenderer : public Renderer {
public:
    void RenderFrame(int screenWidth, int screenHeight) override;
    std::optional<Image> CaptureScreen() override { return std::nullopt; }
    std::optional<Image> CaptureTarget(const RenderTarget&) override { return std::nullopt; }
};

/// Saves the current renderer's screen to a PNG; logs and returns false when
/// there is nothing to capture or the file cannot be written.
bool CaptureScreenToPng(Renderer& renderer, const std::filesystem::path& path);

}  // namespace engine
