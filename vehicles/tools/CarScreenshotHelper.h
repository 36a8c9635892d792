#pragma once
/// Car pictures for content work, on a camera: renders that camera alone into an off-screen
/// image of sizeX x sizeY pixels (depth buffer, 8-sample anti-aliasing), on a transparent
/// background when clearBg (else over the sky), and writes it as PNG to
/// "Screenshots/Cars/<name>.png" under `folder`'s parent (the working directory by default;
/// the folder is made when missing). Each picture takes two frames: the camera draws into the
/// image in a frame's render pass and is put back as it was afterwards.
///
/// Without a GPU (a headless run) nothing is drawn: the picture is not written and the log
/// says so.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Subscription.h"

namespace engine {
class RenderTarget;
}

namespace baton {

class CarScreenshotHelper : public engine::Component {
public:
    /// The objects photographed by CaptureAll, each alone and named after itself.
    std::vector<engine::Handle<engine::GameObject>> objects;
    int sizeX = 512;  ///< pixels
    int sizeY = 512;  ///< pixels
    bool clearBg = true;
    /// Where the pictures go.
    std::filesystem::path folder = std::filesystem::path("Screenshots") / "Cars";

    CarScreenshotHelper();
    ~CarScreenshotHelper() override;

    /// `folder`/<name>.png.
    std::filesystem::path PathFor(const std::string& name) const;

    /// A picture named after the current UTC time in ticks.
    void TakeScreenshot();
    /// The whole screen with the user interface, named after the current UTC time in ticks.
    void TakeWithUI();
    /// Each object in turn: shown alone, photographed, hidden again; then "Done" in the log.
    void CaptureAll();
    /// The same as CaptureAll without the log line (for tools that wait on it).
    engine::Routine CaptureAllCor();
    /// Photographs what the camera sees now into `file`.
    engine::Routine Render(std::filesystem::path file);

    /// True while pictures are being taken.
    bool Busy() const { return busy > 0; }
    /// Pictures written so far.
    int Written() const { return written; }

private:
    engine::Routine CaptureAllLogged();
    void CaptureScreenNow(const std::filesystem::path& file);

    std::unique_ptr<engine::RenderTarget> target;
    engine::Subscription screenHook;
    int busy = 0;
    int written = 0;
};

}  // namespace baton
