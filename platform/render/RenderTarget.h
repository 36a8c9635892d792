#pragma once
// An off-screen image a camera draws into: colour + depth, multisampled, with a
// resolved colour texture that can be read back or shown.

#include <memory>

#include "platform/render/GpuResource.h"

namespace engine {

/// Owned by whoever creates it (a scene component, a test); cameras point at it.
/// The GPU side is created by the renderer on first use and freed with it.
class RenderTarget {
public:
    RenderTarget(int width, int height, int samples = 4) : width_(width), height_(height), samples_(samples) {}

    int Width() const { return width_; }      ///< pixels
    int Height() const { return height_; }    ///< pixels
    int Samples() const { return samples_; }  ///< MSAA samples per pixel; 1 = none
    float Aspect() const { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }
    /// Changes the size; the GPU side is rebuilt on the next draw.
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
        gpu_.reset();
    }

    GpuResource* Gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }

private:
    int width_;
    int height_;
    int samples_;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace engine
