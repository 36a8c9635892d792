#pragma once
// A headless world for the target events (bowling, darts): flat solid ground with its top at
// y = 0, the round notices, and an event built by its real scene builder from the text of an
// "event" object. The stunt session is there for the event to read (its fall height) but is never
// started, so no car is in play: the count of an attempt begins as soon as it is asked for.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "race/HudBuilders.h"
#include "race/RoundHudController.h"
#include "race/track/StuntSection.h"
#include "race/track/TrackJsonReader.h"
#include "stunts/session/StuntController.h"
#include "stunts/session/StuntEventBuilder.h"
#include "stunts/session/StuntPointsController.h"
#include "tests/support/menus/MenuTestFixture.h"

namespace baton::test {

class TargetEventTest : public MenuTest {
protected:
    TargetEventTest() {
        engine::GameObject* ground = world.Scene().CreateObject("Ground");
        ground->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
        engine::GameObject* sessionObject = world.Scene().CreateObject("Session");
        sessionObject->SetActive(false);  // never started: no car
        session = sessionObject->AddComponent<StuntController>();
    }

    /// Builds the event from `eventJson` with `builder`; throws TrackFieldError for a refused one.
    template <class Controller>
    Controller& Build(StuntEventBuilder& builder, const std::string& eventJson, int rounds = 3, int attempts = 2) {
        eventValue = nlohmann::json::parse(eventJson);
        StuntEventContext context{world.Scene(), *root, *rulesObject, stunt, *session};
        context.hud = &hud;
        auto* rules = dynamic_cast<Controller*>(builder.Build(context, TrackJsonReader(eventValue, "stunt.event")));
        if (!rules) throw std::logic_error("the builder made other event rules");
        rules->roundHudController = &hud;
        rules->rounds = rounds;
        rules->allowedTryNum = attempts;
        return *rules;
    }

    /// Starts the event; its reset callback counts the respawns it asks for.
    void Start(StuntPointsController& rules) {
        rules.Init([this] { ++resets; });
        world.RunFrames(1);
    }

    /// Scores one attempt and runs until the round notice reads `result`.
    void Score(StuntPointsController& rules, const std::string& result) {
        rules.CalculateScores();
        ASSERT_TRUE(world.RunUntil([&] { return ResultText() == result; }, 15.0)) << ResultText();
    }

    /// Runs until the event has moved on to round `round` (zero-based); false if it never does.
    bool ReachesRound(const StuntPointsController& rules, int round) {
        return world.RunUntil([&] { return rules.Round() == round; }, 6.0);
    }

    /// The field the builder names when it refuses `eventJson`, or "" when it accepts it.
    template <class Controller>
    std::string RefusedField(StuntEventBuilder& builder, const std::string& eventJson) {
        try {
            Build<Controller>(builder, eventJson);
            return "";
        } catch (const TrackFieldError& e) {
            return e.Field();
        }
    }

    std::string ResultText() const { return driver.Text("Root/RoundHud/Result"); }

    static bool Shown(const engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }

    StuntSection stunt;
    StuntController* session = nullptr;
    engine::GameObject* root = world.Scene().CreateObject("Event");
    engine::GameObject* rulesObject = world.Scene().CreateObject("Rules");
    RoundHudController& hud = BuildRoundHud(canvas);
    nlohmann::json eventValue;
    int resets = 0;
};

}  // namespace baton::test
