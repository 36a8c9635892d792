/*
 * Draws each camera in turn into its own target or the screen, going through a shared offscreen
 * target first when the camera has post-processing. Within a camera the order is clear and sky,
 * opaque surfaces, transparent surfaces, then shadows and particles, and each step leans on GL
 * state left by the one before. GPU copies are made on first use by the Upload and Prepare calls.
 * Target framebuffers are multisampled and must be resolved before their picture can be sampled or
 * read back.
 */
#include "platform/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlResources.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

namespace engine {

// Per-camera values shared by every draw of that camera.
struct GlRenderer::Frame {
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPos{0.0f};
    // The light values stand when DrawCamera finds no active directional light. lightDir is the
    // way the light travels, so the shader negates it.
    glm::vec3 lightDir{0.3f, -0.8f, 0.5f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.4f};
};

GlRenderer::GlRenderer() {
    ready_ = gl::BuildPrograms(programs_);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &blobVao_);
    glBindVertexArray(blobVao_);
    glGenBuffers(1, &blobVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
    // The layout records the buffer bound at this moment, so blobVbo_ must be bound first.
    // DrawBlobs can then refill the buffer without setting the layout again.
    gl::BindVertexLayout();
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    postTarget_.reset();
    glDeleteTextures(1, &whiteTex_);
    glDeleteBuffers(1, &blobVbo_);
    glDeleteVertexArrays(1, &blobVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    gl::DeletePrograms(programs_);
}

GlRenderer::Dest GlRenderer::TargetDest(const RenderTarget& t) {
    gl::GpuTarget* g = gl::Prepare(t);
    if (g == nullptr) {
        return Dest{};
    }
    return Dest{g->msFbo, g->width, g->height, g};
}

GlRenderer::Dest GlRenderer::ScreenDest(int w, int h) {
    if (screenTarget_ != nullptr) {
        return TargetDest(*screenTarget_);
    }
    return Dest{0, w, h, nullptr};
}

void GlRenderer::RenderFrame(int screenWidth, int screenHeight) {
    stats_ = FrameStats{};
    lastScreenW_ = screenWidth;
    lastScreenH_ = screenHeight;
    for (const Camera* cam : CamerasInOrder()) {
        Dest dest = cam->target ? TargetDest(*cam->target) : ScreenDest(screenWidth, screenHeight);
        // A refused target arrives here with zero size, as does an empty window; going on would
        // divide by zero in the aspect ratio.
        if (dest.width <= 0 || dest.height <= 0) {
            continue;
        }
        auto* post = cam->GetGameObject().GetComponent<PostProcessLayer>();
        if (post != nullptr && post->Enabled() && ready_) {
            // Cameras of equal size share this target; a different size replaces it. DrawCamera
            // clears it first, so nothing carries over from the camera before.
            if (!postTarget_ || postTarget_->Width() != dest.width || postTarget_->Height() != dest.height) {
                postTarget_ = std::make_unique<RenderTarget>(dest.width, dest.height, 4);
            }
            Dest inner = TargetDest(*postTarget_);
            if (inner.target == nullptr) {
                continue;
            }
            DrawCamera(*cam, inner);
            DrawPost(*cam, *inner.target, dest);
        } else {
            DrawCamera(*cam, dest);
        }
        // Needed after the post pass as well, because DrawPost writes into the destination's
        // multisampled framebuffer, not its texture.
        if (dest.target != nullptr) {
            Resolve(*dest.target);
        }
        ++stats_.cameras;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// GL requires equal rectangles and matching colour formats when the source of a blit is
// multisampled. Both framebuffer bindings change here, so a caller that goes on drawing must bind
// its destination again, as DrawPost does.
void GlRenderer::Resolve(gl::GpuTarget& t) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolveFbo);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    t.drawn = true;
}

void GlRenderer::Clear(const Camera& cam) {
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam.clearMode != ClearMode::Sky || !ready_) {
        return;
    }
    // With the test off no depth is written either, so the depth buffer keeps its cleared value
    // and later surfaces draw over the sky. DrawCamera turns the test back on.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(programs_.sky.id);
    glUniform3fv(programs_.sky.top, 1, glm::value_ptr(cam.skyTop));
    glUniform3fv(programs_.sky.horizon, 1, glm::value_ptr(cam.skyHorizon));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::DrawCamera(const Camera& cam, const Dest& dest) {
    glBindFramebuffer(GL_FRAMEBUFFER, dest.fbo);
    glViewport(0, 0, dest.width, dest.height);
    Clear(cam);
    if (!ready_) {
        return;
    }
    float aspect = static_cast<float>(dest.width) / static_cast<float>(dest.height);
    Frame f;
    f.viewProj = cam.ProjectionMatrix(aspect) * cam.ViewMatrix();
    f.cameraPos = cam.Position();
    for (const DirectionalLight* l : RenderRegistry<DirectionalLight>::All()) {
        if (l->IsActiveAndEnabled()) {
            f.lightDir = l->Direction();
            f.lightColor = l->color * l->intensity;
            f.ambient = l->ambient;
            break;
        }
    }
    DrawList list = BuildDrawList(cam, aspect);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of a face are drawn, but winding still counts: the surface shader flips the
    // normal when gl_FrontFacing is false.
    glDisable(GL_CULL_FACE);
    // Outward faces wind counter-clockwise in world terms, which a left-handed
    // view shows clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    DrawSurfaces(f, list);
    DrawBlobs(f, cam);
    // DrawSurfaces leaves blending on and depth writes off, even when there are no blobs, so both
    // are put back before the next pass.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

namespace {

// Each uniform is written for each item, with a default for an absent property, because uniform
// values persist in the program and would otherwise carry over from the item drawn before.
void SetSurfaceUniforms(const gl::SurfaceProgram& p, const DrawItem& item, unsigned whiteTex) {
    MaterialPropertyBlock props = item.material->Properties();
    props.Overlay(item.renderer->PropertyBlock());
    glUniform1i(p.shading, static_cast<int>(item.material->Shading()));
    glUniform4fv(p.color, 1, glm::value_ptr(props.GetVector("_Color").value_or(glm::vec4(1.0f))));
    glUniform4fv(p.hsv, 1, glm::value_ptr(props.GetVector("_HSV").value_or(glm::vec4(0.0f))));
    glUniform4fv(p.emission, 1, glm::value_ptr(props.GetVector("_Emission").value_or(glm::vec4(0.0f))));
    glUniform1f(p.colorShift, props.GetFloat("_ColorShift").value_or(0.0f));
    glUniform1f(p.gloss, props.GetFloat("_Glossiness").value_or(0.3f));
    glActiveTexture(GL_TEXTURE0);
    auto tex = props.GetTexture("_MainTex");
    gl::GpuTexture* gpuTex = tex ? gl::Upload(*tex) : nullptr;
    glBindTexture(GL_TEXTURE_2D, gpuTex ? gpuTex->id : whiteTex);
    // Keeps normals perpendicular under uneven scale. With scale (2, 1, 1) the normal (1, 1, 0)
    // becomes (0.5, 1, 0), still at right angles to the surface direction (1, -1, 0), which
    // becomes (2, -1, 0).
    glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
}

}  // namespace

void GlRenderer::DrawSurfaces(const Frame& f, const DrawList& list) {
    const auto& p = programs_.surface;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniform3fv(p.cameraPos, 1, glm::value_ptr(f.cameraPos));
    glUniform3fv(p.lightDir, 1, glm::value_ptr(f.lightDir));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(f.lightColor));
    glUniform3fv(p.ambient, 1, glm::value_ptr(f.ambient));
    glUniform1i(p.mainTex, 0);
    auto drawAll = [&](const std::vector<DrawItem>& items) {
        for (const DrawItem& item : items) {
            gl::GpuMesh* mesh = gl::Upload(*item.renderer->GetMesh());
            if (mesh == nullptr) {
                continue;
            }
            const SubMesh& sm = item.renderer->GetMesh()->subMeshes[item.subMesh];
            SetSurfaceUniforms(p, item, whiteTex_);
            glBindVertexArray(mesh->vao);
            // The last argument is a byte offset into the index buffer: firstIndex 36 with 4-byte
            // indices gives 144.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(sm.firstIndex) * sizeof(std::uint32_t)));
            ++stats_.drawCalls;
        }
    };
    drawAll(list.opaque);
    // Opaque depth is complete by now and hides what lies behind it. Transparent surfaces test
    // depth but don't write it, so they don't block each other and the list order decides how they
    // blend.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawAll(list.transparent);
}

namespace {

// Splits the quad along the diagonal from corner 0 to corner 2, giving six vertices for drawing
// without indices. Corners must run around the edge. The normal is filler, as the blob shader
// doesn't read it.
void PushQuad(std::vector<Vertex>& out, const glm::vec3 corner[4], const glm::vec4& color) {
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        out.push_back(Vertex{corner[i], glm::vec3(0, 1, 0), uv[i], color});
    }
}

}  // namespace

void GlRenderer::PushShadows(std::vector<Vertex>& out) const {
    for (const ContactShadow* s : RenderRegistry<ContactShadow>::All()) {
        if (!s->IsActiveAndEnabled()) {
            continue;
        }
        const Transform& t = s->GetTransform();
        glm::vec3 c[4] = {t.TransformPoint({-s->halfWidth, 0.01f, -s->halfLength}),
                          t.TransformPoint({s->halfWidth, 0.01f, -s->halfLength}),
                          t.TransformPoint({s->halfWidth, 0.01f, s->halfLength}),
                          t.TransformPoint({-s->halfWidth, 0.01f, s->halfLength})};
        PushQuad(out, c, glm::vec4(0.0f, 0.0f, 0.0f, s->opacity));
    }
}

void GlRenderer::PushParticles(const Camera& cam, std::vector<Vertex>& out) const {
    // Building quads from the camera's axes turns each particle to face it. Size is the full edge
    // length: a size of 2 puts the corners 1 unit from the centre along each axis.
    glm::vec3 right = cam.GetTransform().Right(), up = cam.GetTransform().Up();
    for (const ParticleSystem* ps : RenderRegistry<ParticleSystem>::All()) {
        if (!ps->IsActiveAndEnabled() || !cam.DrawsLayer(ps->GetGameObject().Layer())) {
            continue;
        }
        for (const Particle& p : ps->Particles()) {
            glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            glm::vec3 c[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
            PushQuad(out, c, p.color);
        }
    }
}

// Shadows and then particles go into one draw call, blended in that order and not sorted by
// distance. The depth test must already be on.
void GlRenderer::DrawBlobs(const Frame& f, const Camera& cam) {
    std::vector<Vertex> verts;
    PushShadows(verts);
    PushParticles(cam, verts);
    if (verts.empty()) {
        return;
    }
    glUseProgram(programs_.blob.id);
    glUniformMatrix4fv(programs_.blob.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the quads towards the viewer in depth, so shadows lying almost on the
    // ground aren't lost to it.
    glPolygonOffset(-1.0f, -4.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++stats_.drawCalls;
}

void GlRenderer::DrawPost(const Camera& cam, gl::GpuTarget& source, const Dest& dest) {
    // Must come before the destination is bound, since it changes the framebuffer bindings and
    // fills the texture sampled below.
    Resolve(source);
    const PostProfile& prof = cam.GetGameObject().GetComponent<PostProcessLayer>()->profile;
    glBindFramebuffer(GL_FRAMEBUFFER, dest.fbo);
    glViewport(0, 0, dest.width, dest.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const auto& p = programs_.post;
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.resolveTex);
    glUniform1i(p.source, 0);
    glUniform1f(p.saturation, prof.saturation);
    glUniform1f(p.brightness, prof.brightness);
    glUniform3fv(p.vignetteColor, 1, glm::value_ptr(prof.vignetteColor));
    glUniform1f(p.vignetteStrength, prof.vignetteStrength);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
}

namespace {

std::optional<Image> ReadBack(unsigned fbo, int w, int h) {
    if (w <= 0 || h <= 0) {
        return std::nullopt;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    Image img{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4)};
    // Rows in the image have no padding. An alignment of 8 left by other code would stretch a
    // 3-pixel row from 12 bytes to 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up; images run top-down.
    const size_t row = static_cast<size_t>(w) * 4;
    // A middle row stays in place: with 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < h / 2; ++y) {
        std::swap_ranges(img.pixels.begin() + y * row, img.pixels.begin() + (y + 1) * row,
                         img.pixels.begin() + (h - 1 - y) * row);
    }
    return img;
}

}  // namespace

// Reads the resolved copy, because glReadPixels can't read a multisampled framebuffer. A target
// not yet resolved gives no image.
std::optional<Image> GlRenderer::CaptureTarget(const RenderTarget& target) {
    auto* g = static_cast<gl::GpuTarget*>(target.Gpu());
    if (g == nullptr || !g->drawn) {
        return std::nullopt;
    }
    return ReadBack(g->resolveFbo, g->width, g->height);
}

std::optional<Image> GlRenderer::CaptureScreen() {
    if (screenTarget_ != nullptr) {
        return CaptureTarget(*screenTarget_);
    }
    return ReadBack(0, lastScreenW_, lastScreenH_);
}

unsigned GlRenderer::TargetTexture(const RenderTarget& target) const {
    auto* g = static_cast<const gl::GpuTarget*>(target.Gpu());
    return g != nullptr && g->drawn ? g->resolveTex : 0;
}

}  // namespace engine
