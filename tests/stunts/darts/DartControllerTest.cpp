// The darts event on real physics: a board built by the event's scene builder, its pieces struck
// by a "dart" (a small box thrown or dropped at them), scored 2 s after the count starts, removed
// once scored, and a fresh board for every round.
#include "stunts/darts/DartController.h"

#include "stunts/darts/DartsEventBuilder.h"
#include "tests/stunts/targets/TargetEventFixture.h"

namespace baton::test {
namespace {

// Three pieces side by side (1.02 m wide on 1 m centres: neighbours overlap by 2 cm, so only the
// ignore rules keep them from setting each other off), a fourth on its own to the right, and a
// fifth, narrower, 0.5 m above the middle one.
const std::string kBoard = R"({"kind": "Darts", "board": {"position": [0, 3, 0]}, "pieces": [
    {"position": [-1, 0], "size": [1.02, 1], "score": 10},
    {"position": [0, 0], "size": [1.02, 1], "score": 20},
    {"position": [1, 0], "size": [1.02, 1], "score": 50},
    {"position": [4, 0], "size": [1, 1], "score": 5},
    {"position": [0, 1.5], "size": [0.8, 1], "score": 100}]})";

class DartsTest : public TargetEventTest {
protected:
    DartController& StartBoard(const std::string& json = kBoard, int rounds = 3, int attempts = 2) {
        DartController& rules = Build<DartController>(builder, json, rounds, attempts);
        Start(rules);
        return rules;
    }

    /// A 0.4 m box of `mass` kg at `from` moving at `velocity`.
    void Throw(const glm::vec3& from, const glm::vec3& velocity, float mass = 20.0f) {
        engine::GameObject* dart = world.Scene().CreateObject("Dart");
        dart->GetTransform().SetPosition(from);
        auto* body = dart->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        dart->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.4f));
        body->SetVelocity(velocity);
    }

    /// The current board's piece worth `score`, or nullptr.
    static DartBoardRb* PieceWorth(const DartController& rules, int score) {
        for (const auto& piece : rules.Pins())
            if (piece && piece->score == score) return piece.Get();
        return nullptr;
    }

    static int Activated(const DartController& rules) {
        int n = 0;
        for (const auto& piece : rules.Pins()) n += piece && piece->IsActivated();
        return n;
    }

    DartsEventBuilder builder;
};

TEST_F(DartsTest, TheBoardHangsStillUntilStruckAndScoresExactlyThePiecesThatFell) {
    DartController& rules = StartBoard();
    for (const auto& piece : rules.pinsRB) EXPECT_FALSE(Shown(piece.Get())) << "templates hide";
    ASSERT_EQ(rules.Pins().size(), 5u);
    const glm::vec3 before = PieceWorth(rules, 20)->GetTransform().Position();
    world.RunFor(1.0);
    EXPECT_EQ(Activated(rules), 0) << "overlapping neighbours ignore each other";
    EXPECT_NEAR(glm::distance(PieceWorth(rules, 20)->GetTransform().Position(), before), 0.0f, 1e-4f);

    Score(rules, "0");  // a miss
    EXPECT_TRUE(log.Contains("Total 0"));
    ASSERT_TRUE(world.RunUntil([&] { return resets == 1; }, 6.0)) << "the second attempt is played";
    EXPECT_EQ(rules.Pins().size(), 5u);

    const engine::Handle<DartBoardRb> struck = PieceWorth(rules, 50);
    Throw({1.0f, 3.0f, -3.0f}, {0.0f, 0.0f, 12.0f});
    ASSERT_TRUE(world.RunUntil([&] { return struck->IsActivated(); }, 1.0));
    world.RunFor(0.5);
    EXPECT_LT(struck->GetTransform().Position().y, 2.9f) << "a struck piece drops out of the board";
    EXPECT_EQ(Activated(rules), 1) << "its neighbours stay in the board";

    Score(rules, "50");
    ASSERT_TRUE(ReachesRound(rules, 1));
    EXPECT_EQ(rules.RoundScoresList(), std::vector<int>{50});
    world.RunFrames(1);
    EXPECT_FALSE(struck) << "a scored piece is removed";
    ASSERT_EQ(rules.Pins().size(), 5u) << "a fresh board for round 2";
    world.RunFor(1.0);
    EXPECT_EQ(Activated(rules), 0) << "the copies ignore the copies of their neighbours";
}

TEST_F(DartsTest, APieceKnockedByAFallingPieceScoresToo) {
    DartController& rules = StartBoard();
    // A gentle knock on the top piece: it drops onto the middle one.
    Throw({0.0f, 4.6f, -1.0f}, {0.0f, 0.0f, 8.0f}, 3.0f);
    rules.CalculateScores();
    ASSERT_TRUE(world.RunUntil([&] { return rules.RoundTotal() > 0; }, 4.0));
    EXPECT_EQ(rules.RoundTotal(), 120);
    EXPECT_EQ(rules.Pins().size(), 3u);
}

TEST_F(DartsTest, EveryPieceStruckEndsTheRoundWithPointsAndPieceCount) {
    DartController& rules = StartBoard(R"({"kind": "Darts", "board": {"position": [0, 3, 0]}, "pieces": [
            {"position": [0, 0], "size": [1, 1], "score": 25}]})");
    Throw({0.0f, 3.0f, -3.0f}, {0.0f, 0.0f, 12.0f});
    Score(rules, "25/1");
    ASSERT_TRUE(ReachesRound(rules, 1));
    EXPECT_EQ(rules.TryNum(), 0) << "no second attempt";
    EXPECT_FALSE(log.Contains("Total 25"));
}

TEST_F(DartsTest, AnEventWithoutPiecesOrWithABadPieceIsRefused) {
    struct Case {
        const char* json;
        const char* field;
    };
    const char* kEmpty = R"({"kind": "Darts", "board": {"position": [0, 3, 0]}, "pieces": []})";
    const char* kFlat =
        R"({"kind": "Darts", "board": {"position": [0, 3, 0]}, "pieces": [{"position": [0, 0], "size": [1, 0], "score": 5}]})";
    const char* kNoScore =
        R"({"kind": "Darts", "board": {"position": [0, 3, 0]}, "pieces": [{"position": [0, 0], "size": [1, 1]}]})";
    const char* kNoBoard = R"({"kind": "Darts", "pieces": [{"position": [0, 0], "size": [1, 1], "score": 5}]})";
    for (const Case& c : {Case{kEmpty, "stunt.event.pieces"}, Case{kFlat, "stunt.event.pieces[0].size"},
                          Case{kNoScore, "stunt.event.pieces[0].score"}, Case{kNoBoard, "stunt.event.board"}}) {
        EXPECT_EQ(RefusedField<DartController>(builder, c.json), c.field) << c.json;
    }
}

}  // namespace
}  // namespace baton::test
