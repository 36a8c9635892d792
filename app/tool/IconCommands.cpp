/*
 * Renders catalogue cars to icon files in an off-screen scene. Studio builds the scene and
 * requests a model for each car; models may arrive in later frames, where they are instantiated,
 * dressed and handed to the screenshot helper. RenderCarIcons loads the catalogues, makes the GL
 * context, waits for the cars, runs the capture and turns the number of written icons into an exit
 * code. Progress happens only while the loop runs frames, so both the wait and the capture drive
 * it themselves.
 */
#include "app/tool/IconCommands.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <memory>
#include <thread>

#include "data/CarSave.h"
#include "data/ContentCatalogues.h"
#include "platform/assets/AssetStoreHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDriver.h"
#include "platform/render/RenderTarget.h"
#include "vehicles/assembly/CarAssembly.h"
#include "vehicles/assembly/CarConfigApplyHelper.h"
#include "vehicles/assembly/CarResourceManager.h"
#include "vehicles/tools/CarScreenshotHelper.h"

namespace baton {
namespace {

constexpr double kLoadSeconds = 60.0;  // real time the models may take to load

// The photo studio: the cars, a camera with the screenshot helper, a sun.
class Studio {
public:
    // The catalogues are kept by reference and must outlive the studio. Building the scene also
    // sets helper_, which Capture dereferences without a check.
    Studio(const ContentCatalogues& catalogues, const IconOptions& o) : loop_(scenes_), catalogues_(catalogues) {
        scenes_.RegisterScene("Icons", [&](engine::Scene& scene) { Build(scene, o); });
        scenes_.LoadScene("Icons");
        loop_.RunFrames(1);
    }

    /// Runs until every car is dressed and its wheels fitted; false when that takes too long.
    bool WaitForCars() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLoadSeconds);
        // Cars that can never be dressed are taken off the target, which is worked out anew on
        // each pass because failed_ may grow while waiting. With 10 cars and 1 failure the wait
        // ends at 9 dressed.
        while (dressed_ < static_cast<int>(catalogues_.carConfigSo.carConfigs.size()) - failed_) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // The deadline is in real time, so a short sleep keeps the loop from burning through
            // frames while models load.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            loop_.RunFrames(1);
        }
        return true;
    }

    /// Photographs every car; the number of icons written.
    int Capture() {
        helper_->StartRoutine(helper_->CaptureAllCor());
        // The routine advances only with the loop's frames. The loop may also stop at its limit
        // with the helper still busy; the count then covers just what was written so far.
        loop_.RunUntil([&] { return !helper_->Busy(); }, 600.0);
        return helper_->Written();
    }

private:
    void Build(engine::Scene& scene, const IconOptions& o) {
        engine::GameObject* world = scene.CreateObject("Studio");
        auto* host = world->AddComponent<engine::AssetStoreHost>(o.contentDir / "models");
        world->AddComponent<engine::RenderDriver>();
        auto* resources = world->AddComponent<CarResourceManager>();
        resources->carResourcesHolder = &catalogues_.carResourcesSo;
        resources->store = host->Store();
        engine::GameObject* sun = scene.CreateObject("Sun", world);
        sun->GetTransform().LookAt({-0.45f, -1.0f, -0.6f});
        sun->AddComponent<engine::DirectionalLight>();
        engine::GameObject* camera = scene.CreateObject("IconCamera", world);
        // In the car layout x is right and z forward, so positive x and z put the camera at the
        // front right, about 8.5 m from the point it looks at. The position is set before LookAt
        // because the view direction depends on it.
        camera->GetTransform().SetPosition({4.8f, 2.1f, 6.9f});
        camera->GetTransform().LookAt({0.0f, 0.55f, 0.0f});
        auto* cam = camera->AddComponent<engine::Camera>();
        cam->fieldOfView = 32.0f;
        // Between pictures the camera draws into a scratch image: there is no screen.
        cam->target = &scratch_;
        helper_ = camera->AddComponent<CarScreenshotHelper>();
        helper_->sizeX = helper_->sizeY = o.size;
        helper_->folder = o.outDir;
        // Requests come last: a model that is ready at once is dressed inside this loop, and
        // dressing already needs helper_ and the resource manager's store.
        for (const CarConfig& car : catalogues_.carConfigSo.carConfigs) Request(scene, *resources, car.id);
    }

    void Request(engine::Scene& scene, CarResourceManager& resources, const std::string& id) {
        // May run long after Request has returned, so the id is captured by value. The scene is
        // captured by reference and has to be alive whenever a model arrives.
        auto dress = [this, &scene, id](const Blueprint& model) {
            engine::GameObject* root = InstantiateCar(model, scene, nullptr);
            if (root == nullptr) {
                ++failed_;
                return;
            }
            root->SetName(id);
            helper_->objects.emplace_back(root);
            CarSave save;
            save.id = id;
            // The save carries only the car id, everything else staying at its defaults. The car
            // counts as dressed in the completion callback, not here, so WaitForCars does not end
            // while a configuration is still being applied.
            root->GetComponent<CarConfigApplyHelper>()->ApplyConfig(save, catalogues_.carConfigSo,
                                                                    [this] { ++dressed_; });
        };
        // There are two ways into dress: as the callback given to GetBlueprint, or directly when
        // the returned blueprint is already usable.
        Blueprint model = resources.GetBlueprint(id, dress);
        if (model) dress(model);
        // A car without a resource entry is counted as failed; otherwise WaitForCars would sit out
        // its full time limit for it.
        if (!resources.carResourcesHolder->Find(id)) ++failed_;
    }

    engine::SceneManager scenes_;
    engine::Loop loop_;
    const ContentCatalogues& catalogues_;
    engine::RenderTarget scratch_{16, 16, 1};
    CarScreenshotHelper* helper_ = nullptr;
    int dressed_ = 0;
    int failed_ = 0;
};

}  // namespace

int RenderCarIcons(const IconOptions& o) {
    ContentCatalogues catalogues;
    catalogues.Load(o.contentDir);
    if (catalogues.carConfigSo.carConfigs.empty()) {
        engine::log::Error("No car catalogue in {}", o.contentDir.string());
        return 2;
    }
    // Declared before the studio so that the context exists while render objects are made and is
    // destroyed only after them.
    engine::HeadlessGlContext context;
    if (!context.IsValid()) {
        engine::log::Error("Car icons need an OpenGL ES context (EGL); none could be made");
        return 2;
    }
    Studio studio(catalogues, o);
    // A timeout is logged but not fatal: the cars that did load are still photographed, and the
    // shortfall shows in the exit code.
    if (!studio.WaitForCars()) engine::log::Error("Some car models did not load in {} s", kLoadSeconds);
    const int written = studio.Capture();
    const int wanted = static_cast<int>(catalogues.carConfigSo.carConfigs.size());
    engine::log::Info("Car icons written to {}: {} of {}", o.outDir.string(), written, wanted);
    // With 12 cars of which one has no model, at most 11 icons are written, so the result is 3.
    return written == wanted ? 0 : 3;
}

void AddIconCommands(CLI::App& app) {
    auto* icons = app.add_subcommand("icons", "Car icons");
    icons->require_subcommand(1);
    auto options = std::make_shared<IconOptions>();
    auto* render = icons->add_subcommand("render", "Render an icon of every car of the catalogue to PNG");
    render->add_option("--content", options->contentDir, "Content folder (default: BATON_CONTENT_DIR or ./content)");
    render->add_option("--out", options->outDir, "Folder the icons are written to (default: Screenshots/Cars)");
    render->add_option("--size", options->size, "Icon size in pixels (square)")->check(CLI::Range(16, 4096));
    render->callback([options] {
        // The default folder is filled in on a copy when the command runs, leaving the parsed
        // options as they were given.
        IconOptions o = *options;
        if (o.contentDir.empty()) o.contentDir = ContentCatalogues::DefaultContentDir();
        if (const int rc = RenderCarIcons(o); rc != 0) throw CLI::RuntimeError(rc);
    });
}

}  // namespace baton
