#pragma once
// The graphics-card side of a mesh, texture or target, created on demand by the
// renderer that draws it and freed with the object that owns it.

namespace engine {

/// Opaque GPU handle. A renderer subclasses it; the owning Mesh/Texture holds it
/// in a unique_ptr so the GPU copy goes away with the CPU object. The names it
/// holds belong to the GL context that was current when it was made: objects
/// drawn by the game's one window context are fine; a test that makes a second
/// context draws fresh meshes, not ones uploaded in the first.
class GpuResource {
public:
    virtual ~GpuResource() = default;
};

}  // namespace engine
