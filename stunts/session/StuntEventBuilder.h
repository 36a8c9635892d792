#pragma once
/// The hook by which a stunt event builds its own scene objects from the "event" object of its
/// stunt track file, and the registry of those builders by event kind ("LongJump", "Bowling",
/// "Darts").
///
/// How an event uses it: write a StuntEventBuilder whose Build() reads the event's fields with
/// the TrackJsonReader it is given (start with ExpectKeys, so a typing error is named), creates
/// its objects under `context.root`, adds its event rules (a StuntPointsController subclass)
/// to `context.rules` and returns them, and register one in RegisterStuntEvents
/// (StuntEvents.cpp). Bad data is refused by throwing TrackFieldError (through the reader's
/// Fail) or by logging a line and returning nullptr: the stunt scene then logs
/// "Stunt scene <MapId>: ..." and goes back to the menu. The stunt scene has already built the
/// track, the blocks, the car's spawn, the run-up's end trigger, the HUD, the results window and
/// the follow camera; the builder wires only what is its own (rounds and attempts are set by
/// the scene after Build from the stunt section).
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace baton {

class Resettable;
class RoundHudController;
class StuntController;
class StuntPointsController;
class TrackJsonReader;
class WindowManager;
struct StuntSection;

/// What an event's builder is handed. Every pointer is owned by the scene and outlives Build.
struct StuntEventContext {
    engine::Scene& scene;
    /// Parent of the event's objects.
    engine::GameObject& root;
    /// The object the event rules go on (next to the session).
    engine::GameObject& rules;
    const StuntSection& stunt;
    StuntController& session;
    RoundHudController* hud = nullptr;
    /// The manager holding the StuntResults window.
    WindowManager* windowManager = nullptr;
    /// The normal camera's object (the follow camera), for a camera that cuts away from it.
    engine::GameObject* mainCamera = nullptr;
    /// A second camera's object (hidden) and the node at the section's vantage place, for a
    /// camera that glides there (CameraLerpCtrl); both nullptr when the section has no vantage.
    engine::GameObject* vantageCamera = nullptr;
    engine::GameObject* vantagePoint = nullptr;
    /// Physics layer of the static layout (road, terrain, blocks): the ground of a landing.
    int groundLayer = 0;
    /// Physics layer of the car's colliders.
    int carLayer = 3;
    /// Scene parts to reset between attempts; the builder may append its own.
    std::vector<Resettable*>* resettables = nullptr;
};

class StuntEventBuilder {
public:
    virtual ~StuntEventBuilder() = default;
    /// Builds the event from `event` (the "event" object, path "stunt.event"); see the top.
    virtual StuntPointsController* Build(const StuntEventContext& context, const TrackJsonReader& event) = 0;
};

class StuntEventRegistry {
public:
    /// Registers `builder` for `kind`; a kind registered twice keeps the later builder.
    void Register(const std::string& kind, std::unique_ptr<StuntEventBuilder> builder);
    /// The builder of `kind`, or nullptr.
    StuntEventBuilder* Find(const std::string& kind) const;
    std::vector<std::string> Kinds() const;

private:
    std::map<std::string, std::unique_ptr<StuntEventBuilder>> builders;
};

/// Registers every stunt event of the game (StuntEvents.cpp: one line per event).
void RegisterStuntEvents(StuntEventRegistry& registry);

}  // namespace baton
