/*
 * Takes pictures in two ways: Render borrows the camera on this object for an off-screen image,
 * while TakeWithUI copies the finished screen from a one-time UI hook. Both save through SaveImage
 * and count a picture as written only once its file is saved. CaptureAllCor waits for each Render
 * to end before it shows the next object, so the camera is back to its own settings between
 * pictures.
 */
#include "vehicles/tools/CarScreenshotHelper.h"

#include <string>

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"

namespace baton {
namespace {

constexpr int kSamples = 8;

std::string TicksName() { return std::to_string(engine::Clock::UtcNowTicks()); }

bool SaveImage(const engine::Image& image, const std::filesystem::path& file) {
    std::error_code ec;
    // A bare file name has an empty parent path, which names no folder to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return image.SavePng(file);
}

}  // namespace

// Both are defined here because the header only declares RenderTarget, and unique_ptr needs the
// complete type to delete it.
CarScreenshotHelper::CarScreenshotHelper() = default;
CarScreenshotHelper::~CarScreenshotHelper() = default;

std::filesystem::path CarScreenshotHelper::PathFor(const std::string& name) const { return folder / (name + ".png"); }

void CarScreenshotHelper::TakeScreenshot() { StartRoutine(Render(PathFor(TicksName()))); }

void CarScreenshotHelper::TakeWithUI() {
    const std::filesystem::path file = PathFor(TicksName());
    engine::Loop* loop = engine::Loop::Current();
    if (loop == nullptr) return;
    // The interface is drawn in the frame's UI pass: read the screen right after it.
    screenHook = loop->AddUiHook([this, file](float) {
        CaptureScreenNow(file);
        // Dropping the subscription makes the hook run once; kept, it would write the same file
        // again every frame.
        screenHook.Reset();
    });
}

void CarScreenshotHelper::CaptureScreenNow(const std::filesystem::path& file) {
    engine::Renderer* renderer = engine::Renderer::Current();
    std::optional<engine::Image> image = renderer ? renderer->CaptureScreen() : std::nullopt;
    if (!image || !SaveImage(*image, file)) {
        engine::log::Error("Screenshot {} not written: nothing was drawn on screen", file.string());
        return;
    }
    ++written;
}

// The path is taken by value because the coroutine goes on after its caller's temporary is gone; a
// reference would dangle across the waits.
engine::Routine CarScreenshotHelper::Render(std::filesystem::path file) {
    auto* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) {
        engine::log::Error("Car screenshot {} not taken: the helper is not on a camera", file.string());
        co_return;
    }
    ++busy;
    // The image is kept between calls and made anew only when the size has changed, so a series of
    // pictures shares one.
    if (!target || target->Width() != sizeX || target->Height() != sizeY) {
        target = std::make_unique<engine::RenderTarget>(sizeX, sizeY, kSamples);
    }
    engine::RenderTarget* oldTarget = camera->target;
    const engine::ClearMode oldMode = camera->clearMode;
    const glm::vec4 oldColor = camera->clearColor;
    camera->target = target.get();
    camera->clearMode = clearBg ? engine::ClearMode::Color : engine::ClearMode::Sky;
    if (clearBg) camera->clearColor = glm::vec4(0.0f);
    // The render pass of the frame after this one has drawn the camera into the image, whether
    // this started inside a frame or between two.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // The camera is put back before the image is read, so the error exits below leave it as it was
    // found.
    camera->target = oldTarget;
    camera->clearMode = oldMode;
    camera->clearColor = oldColor;
    engine::Renderer* renderer = engine::Renderer::Current();
    std::optional<engine::Image> image = renderer ? renderer->CaptureTarget(*target) : std::nullopt;
    // Lowered ahead of the checks, so that each way out from here on leaves the count balanced.
    --busy;
    if (!image) {
        engine::log::Error("Car screenshot {} not taken: nothing was rendered (no GPU)", file.string());
        co_return;
    }
    if (!SaveImage(*image, file)) {
        engine::log::Error("Car screenshot {} not written", file.string());
        co_return;
    }
    ++written;
}

engine::Routine CarScreenshotHelper::CaptureAllCor() {
    // Held for the whole series: Render adds its own count, so busy goes 1, 2, 1, 2 and Busy()
    // stays true between two pictures.
    ++busy;
    std::vector<engine::GameObject*> live;
    for (const auto& h : objects) {
        if (engine::GameObject* o = h.Get()) live.push_back(o);
    }
    // All are hidden before the first picture, otherwise objects later in the list would show up
    // in it.
    for (engine::GameObject* o : live) o->SetActive(false);
    for (const auto& h : objects) {
        // The handle is resolved again because frames pass during the waits and an object may be
        // destroyed meanwhile; the pointers in live may be stale by then. The same holds for o
        // after the wait below.
        engine::GameObject* o = h.Get();
        if (o == nullptr) continue;
        o->SetActive(true);
        co_await Render(PathFor(o->Name()));
        if (engine::GameObject* still = h.Get()) still->SetActive(false);
    }
    --busy;
}

engine::Routine CarScreenshotHelper::CaptureAllLogged() {
    co_await CaptureAllCor();
    engine::log::Info("Done");
}

void CarScreenshotHelper::CaptureAll() { StartRoutine(CaptureAllLogged()); }

}  // namespace baton
