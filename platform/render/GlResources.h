#pragma once
// GPU copies of meshes, textures and render targets for the GL renderer.
// Created lazily on first draw and stored in the CPU object's GpuResource slot.

#include <GLES3/gl3.h>

#include "platform/render/GpuResource.h"

namespace engine {
class Mesh;
class Texture;
class RenderTarget;
struct Vertex;
}  // namespace engine

namespace engine::gl {

struct GpuMesh : GpuResource {
    GLuint vao = 0, vbo = 0, ibo = 0;
    ~GpuMesh() override;
};

struct GpuTexture : GpuResource {
    GLuint id = 0;
    ~GpuTexture() override;
};

/// A multisampled framebuffer (colour + depth renderbuffers) that resolves into
/// a plain framebuffer with a colour texture.
struct GpuTarget : GpuResource {
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint resolveFbo = 0, resolveTex = 0, resolveDepth = 0;
    int width = 0, height = 0;
    bool drawn = false;
    ~GpuTarget() override;
};

/// Uploads on first use; returns null (and logs once) when the mesh is broken.
GpuMesh* Upload(const Mesh& mesh);
GpuTexture* Upload(const Texture& texture);
/// Creates or returns the target's framebuffers; null when the driver refuses them.
GpuTarget* Prepare(const RenderTarget& target);
/// Binds vertex attributes 0..3 for a tightly packed Vertex array on the bound VBO.
void BindVertexLayout();

}  // namespace engine::gl
