/*
 * Makes the GL copies of meshes, textures and render targets on first request and hands back the
 * stored copy after that. A new copy is built while a local unique_ptr owns it, then moved into
 * the CPU object's slot, and the caller gets a raw pointer that lasts only as long as the slot
 * keeps it. A filled slot is returned as it is, without comparing it with the current CPU data.
 */
#include "platform/render/GlResources.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

namespace engine::gl {

GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
}

GpuTexture::~GpuTexture() { glDeleteTextures(1, &id); }

// Also runs for a target that Prepare gives up on, when its unique_ptr goes out of scope.
GpuTarget::~GpuTarget() {
    glDeleteFramebuffers(1, &msFbo);
    glDeleteFramebuffers(1, &resolveFbo);
    GLuint rbs[] = {msColor, msDepth, resolveDepth};
    glDeleteRenderbuffers(3, rbs);
    glDeleteTextures(1, &resolveTex);
}

// The numbers must match the layout locations in the shaders: 0 position, 1 normal, 2 uv, 3
// colour. The settings are stored in the bound vertex array, so that has to be bound as well as
// the buffer.
void BindVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

GpuMesh* Upload(const Mesh& mesh) {
    if (auto* done = static_cast<GpuMesh*>(mesh.Gpu())) {
        return done;
    }
    // Nothing is stored for a rejected mesh, so the next call checks it again.
    if (!mesh.IsValid() || mesh.indices.empty()) {
        return nullptr;
    }
    auto g = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &g->vao);
    glBindVertexArray(g->vao);
    glGenBuffers(1, &g->vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g->ibo);
    // This binding becomes part of the vertex array, which is why drawing needs only the vao.
    // Unbinding it before the vertex array would lose the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    BindVertexLayout();
    glBindVertexArray(0);
    auto* raw = g.get();
    mesh.SetGpu(std::move(g));
    return raw;
}

GpuTexture* Upload(const Texture& texture) {
    if (auto* done = static_cast<GpuTexture*>(texture.Gpu())) {
        return done;
    }
    if (texture.GetImage().Empty()) {
        return nullptr;
    }
    auto g = std::make_unique<GpuTexture>();
    glGenTextures(1, &g->id);
    glBindTexture(GL_TEXTURE_2D, g->id);
    const Image& img = texture.GetImage();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    // Must follow the level 0 upload. The minification filter below reads the mipmaps, and without
    // them the texture would be incomplete and sample as black.
    glGenerateMipmap(GL_TEXTURE_2D);
    GLint wrap = texture.Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    auto* raw = g.get();
    texture.SetGpu(std::move(g));
    return raw;
}

namespace {

GLuint Renderbuffer(GLsizei samples, GLenum format, int w, int h) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    return rb;
}

bool Complete(const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log::Error("Render target {} incomplete (0x{:x})", what, status);
        return false;
    }
    return true;
}

}  // namespace

GpuTarget* Prepare(const RenderTarget& target) {
    if (auto* done = static_cast<GpuTarget*>(target.Gpu())) {
        return done;
    }
    auto g = std::make_unique<GpuTarget>();
    // A zero size becomes 1 by 1, since a framebuffer can't be complete with an empty attachment.
    int w = std::max(1, target.Width()), h = std::max(1, target.Height());
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Keeps the count within what the driver offers: a request for 8 with a maximum of 4 gives 4,
    // and 0 gives 1.
    GLsizei samples = std::clamp(target.Samples(), 1, std::max(1, maxSamples));
    g->width = w;
    g->height = h;
    glGenFramebuffers(1, &g->msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g->msFbo);
    g->msColor = Renderbuffer(samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g->msColor);
    g->msDepth = Renderbuffer(samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g->msDepth);
    // Checks whichever framebuffer is bound, so it has to run before the resolve one is bound.
    bool msOk = Complete("multisample");
    glGenFramebuffers(1, &g->resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g->resolveFbo);
    glGenTextures(1, &g->resolveTex);
    glBindTexture(GL_TEXTURE_2D, g->resolveTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minification filter expects mipmaps, which this texture doesn't have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g->resolveTex, 0);
    // Zero samples gives plain storage, matching the texture; attachments with different sample
    // counts would make the framebuffer incomplete.
    g->resolveDepth = Renderbuffer(0, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g->resolveDepth);
    bool resolveOk = Complete("resolve");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The slot stays empty on failure, so a later call tries again from the start.
    if (!msOk || !resolveOk) {
        return nullptr;
    }
    auto* raw = g.get();
    target.SetGpu(std::move(g));
    return raw;
}

}  // namespace engine::gl
