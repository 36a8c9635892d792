/*
 * Runs coroutines on a Stepper component and checks in which frame each wait resumes and what ends
 * a routine early. The steps call Mark, which appends the current frame number to a list owned by
 * the Fixture, so the tests read the timing straight from that list. A routine runs up to its
 * first wait before StartRoutine returns, which is why a mark made ahead of any frame is 0.
 */
#include "platform/core/Component.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

using test::TestWorld;

// Records the frame at which each step of its routines ran.
class Stepper : public Component {
public:
    explicit Stepper(std::vector<std::int64_t>& frames) : frames(frames) {}
    std::vector<std::int64_t>& frames;  // outside the component: it may destroy itself
    bool flag = false;
    // StopsItself reads this after its first wait, so the test has to store the handle that
    // StartRoutine returns before it runs a frame.
    RoutineHandle own;

    void Mark() { frames.push_back(Time::FrameCount()); }

    Routine Seconds(double s) {
        Mark();
        co_await WaitSeconds(s);
        Mark();
    }

    Routine UnscaledSecond() {
        co_await WaitSecondsUnscaled(1.0);
        Mark();
    }

    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Mark();
        }
    }

    Routine Until() {
        // The condition reads the member through `this`, so a change the test makes between frames
        // is seen at the next check.
        co_await WaitUntil([this] { return flag; });
        Mark();
        co_await WaitWhile([this] { return flag; });
        Mark();
    }

    Routine Child() {
        co_await NextFrame();
        Mark();
    }

    Routine Parent() {
        // Awaiting a Routine runs it to its end as part of this one, and the parent resumes in the
        // very frame in which the child finishes.
        co_await Child();
        Mark();  // after the nested routine ended
        co_await Child();
        Mark();
    }

    Routine StopsItself() {
        co_await NextFrame();  // `own` is set once StartRoutine has returned
        Mark();
        StopRoutine(own);
        co_await NextFrame();
        Mark();  // never reached
    }

    Routine DestroysItsObject() {
        co_await NextFrame();
        GetScene()->DestroyImmediate(&GetGameObject());
        Mark();  // still runs: the routine goes on to its next wait
        co_await NextFrame();
        Mark();  // never reached
    }

    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("bad data");
    }
};

// The order of the members matters: the world must exist before the object and the stepper, and
// the list, declared first, is destroyed last, after the components that refer to it.
struct Fixture {
    std::vector<std::int64_t> frames;
    TestWorld world;
    GameObject* object = world.Scene().CreateObject("stepper");
    Stepper* stepper = object->AddComponent<Stepper>(frames);
};

TEST(Routine, WaitsAreMeasuredInFramesOfVirtualTime) {
    const struct {
        double seconds;
        // A wait ends in the first frame that reaches its time: 0.02 s is 1.2 frames, so it
        // resumes in frame 2. A wait of zero still takes one frame.
        std::int64_t resumeFrame;  // started before frame 1; frames are 1/60 s
    } cases[] = {{1.0, 60}, {0.5, 30}, {1.0 / 60, 1}, {0.0, 1}, {0.02, 2}};
    for (const auto& c : cases) {
        Fixture f;
        f.stepper->StartRoutine(f.stepper->Seconds(c.seconds));
        // Twice the longest wait, so a step that ran again by mistake would show up as an extra
        // mark.
        f.world.RunFrames(120);
        EXPECT_EQ(f.frames, (std::vector<std::int64_t>{0, c.resumeFrame})) << c.seconds;
    }
}

TEST(Routine, WaitSecondsFollowsTheTimeScale) {
    Fixture f;
    Time::SetTimeScale(0.5f);
    f.stepper->StartRoutine(f.stepper->Seconds(1.0));
    f.stepper->StartRoutine(f.stepper->UnscaledSecond());
    // At half scale one scaled second takes 120 frames, so this stops one frame short of it. The 0
    // is the opening mark of Seconds, the 60 comes from the unscaled wait.
    f.world.RunFrames(119);
    EXPECT_EQ(f.frames, (std::vector<std::int64_t>{0, 60}));  // the unscaled wait ignores the scale
    f.world.RunFrames(1);
    EXPECT_EQ(f.frames.back(), 120);
}

TEST(Routine, NextFrameConditionsAndNestedRoutines) {
    Fixture f;
    f.stepper->StartRoutine(f.stepper->Frames(3));
    f.world.RunFrames(5);
    EXPECT_EQ(f.frames, (std::vector<std::int64_t>{1, 2, 3}));

    f.frames.clear();
    f.stepper->StartRoutine(f.stepper->Until());
    // These are frames 6 and 7, with the flag still down. Raising it ends the first wait in frame
    // 8, lowering it ends the second in frame 9.
    f.world.RunFrames(2);
    EXPECT_TRUE(f.frames.empty());
    f.stepper->flag = true;
    f.world.RunFrames(1);
    f.stepper->flag = false;
    f.world.RunFrames(1);
    EXPECT_EQ(f.frames, (std::vector<std::int64_t>{8, 9}));

    f.frames.clear();
    auto handle = f.stepper->StartRoutine(f.stepper->Parent());
    f.world.RunFrames(3);
    // child at 10, parent right after in the same frame, second child and parent at 11
    EXPECT_EQ(f.frames, (std::vector<std::int64_t>{10, 10, 11, 11}));
    // A routine that ran to its end reports the same as one that was stopped.
    EXPECT_FALSE(handle.Running());
}

TEST(Routine, StopByHandleFromOutsideAndFromInside) {
    Fixture f;
    auto handle = f.stepper->StartRoutine(f.stepper->Frames(10));
    f.world.RunFrames(2);
    EXPECT_TRUE(handle.Running());
    f.stepper->StopRoutine(handle);
    EXPECT_FALSE(handle.Running());
    f.world.RunFrames(3);
    // The two marks made before the stop; the three frames after it add none of the remaining
    // eight.
    EXPECT_EQ(f.frames.size(), 2u);

    f.frames.clear();
    f.stepper->own = f.stepper->StartRoutine(f.stepper->StopsItself());
    f.world.RunFrames(3);
    EXPECT_EQ(f.frames.size(), 1u);
    EXPECT_FALSE(f.stepper->own.Running());
}

TEST(Routine, RoutinesDieWithTheirObjectAndOnDeactivation) {
    Fixture f;
    auto waiting = f.stepper->StartRoutine(f.stepper->Frames(10));
    f.object->SetActive(false);
    // Deactivation ends the routine at once, without waiting for the next frame.
    EXPECT_FALSE(waiting.Running());
    f.object->SetActive(true);
    f.world.RunFrames(3);
    EXPECT_TRUE(f.frames.empty());  // deactivation ended it for good

    auto destroying = f.stepper->StartRoutine(f.stepper->DestroysItsObject());
    f.world.RunFrames(3);
    EXPECT_EQ(f.frames.size(), 1u);  // the step after DestroyImmediate, nothing after the wait
    EXPECT_FALSE(destroying.Running());
}

TEST(Routine, RefusedOnInactiveObjectsAndEndedByExceptions) {
    Fixture f;
    LogCapture log;
    f.object->SetActive(false);
    // Starting is refused with a handle that is not running and a logged error, not with an
    // exception.
    EXPECT_FALSE(f.stepper->StartRoutine(f.stepper->Frames(1)).Running());
    EXPECT_TRUE(log.Contains(log::Level::Error, "Routine not started"));

    f.object->SetActive(true);
    auto failing = f.stepper->StartRoutine(f.stepper->Throws());
    // The exception is thrown in the first of these frames and does not escape from RunFrames; it
    // is logged and ends the routine.
    f.world.RunFrames(2);
    EXPECT_FALSE(failing.Running());
    EXPECT_TRUE(log.Contains(log::Level::Error, "Routine failed: bad data"));
}

}  // namespace
}  // namespace engine
