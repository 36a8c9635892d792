#pragma once
// The OpenGL ES 3.0 renderer. Needs a context current on the calling thread for
// its whole life (an SDL window's, or a HeadlessGlContext's); all GPU objects it
// makes are freed with it or with the meshes/textures/targets they belong to.

#include <memory>
#include <vector>

#include "platform/render/GlShaders.h"
#include "platform/render/Renderer.h"

namespace engine {

class Camera;
class RenderTarget;
struct DrawList;
struct Vertex;

namespace gl {
struct GpuTarget;
}

class GlRenderer : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// False when the shaders did not build (logged); RenderFrame then only clears.
    bool IsReady() const { return ready_; }

    /// Without a window there is no default framebuffer: "the screen" is then
    /// this target (not owned; null restores the window's framebuffer).
    void SetScreenTarget(RenderTarget* target) { screenTarget_ = target; }

    void RenderFrame(int screenWidth, int screenHeight) override;
    std::optional<Image> CaptureScreen() override;
    std::optional<Image> CaptureTarget(const RenderTarget& target) override;

    /// GL texture name of a target's resolved colour (0 before it is drawn), for
    /// showing a render-to-texture image in the user interface.
    unsigned TargetTexture(const RenderTarget& target) const;

private:
    struct Dest {
        unsigned fbo = 0;
        int width = 0, height = 0;
        gl::GpuTarget* target = nullptr;  // null: the window's framebuffer
    };
    struct Frame;

    void DrawCamera(const Camera& cam, const Dest& dest);
    void Clear(const Camera& cam);
    void DrawSurfaces(const Frame& f, const DrawList& list);
    void DrawBlobs(const Frame& f, const Camera& cam);
    void DrawPost(const Camera& cam, gl::GpuTarget& source, const Dest& dest);
    void Resolve(gl::GpuTarget& t);
    Dest ScreenDest(int w, int h);
    Dest TargetDest(const RenderTarget& t);
    void PushShadows(std::vector<Vertex>& out) const;
    void PushParticles(const Camera& cam, std::vector<Vertex>& out) const;

    gl::Programs programs_;
    bool ready_ = false;
    unsigned whiteTex_ = 0;
    unsigned blobVao_ = 0, blobVbo_ = 0, emptyVao_ = 0;
    RenderTarget* screenTarget_ = nullptr;
    std::unique_ptr<RenderTarget> postTarget_;
    int lastScreenW_ = 0, lastScreenH_ = 0;
};

}  // namespace engine
