#pragma once
// A 2D texture: CPU pixels plus the GPU copy the renderer uploads on first use.

#include <memory>

#include "platform/render/GpuResource.h"
#include "platform/render/Image.h"

namespace engine {

/// Shared by materials and property blocks through shared_ptr; the GPU copy is
/// owned here and freed with the texture.
class Texture {
public:
    explicit Texture(Image image, bool repeat = true) : image_(std::move(image)), repeat_(repeat) {}

    const Image& GetImage() const { return image_; }
    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    bool Repeat() const { return repeat_; }

    /// Renderer bookkeeping: the uploaded copy, or null before the first draw.
    GpuResource* Gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }

private:
    Image image_;
    bool repeat_;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace engine
