#pragma once
// The graphics-card side of a mesh, texture or target, created on demand by the
// renderer that draws it and freed with the object that owns it.

namespace engine {

/// Opaque GPU handle. A renderer subclasses it; the owning Mesh/Texture holds it
/// in a unique_ptr so the GPU copy goes away with the CPU object.
class GpuResource {
public:
    virtual ~GpuResource() = default;
};

}  // namespace engine
