// The dart board of content/tracks/Stunt_Darts.json played on the real physics: the car flies off
// the ramp into the board, and the attempt scores exactly the values of the pieces that fell out
// of it (watched frame by frame as they drop), which are the ones taken off the board.
#include <set>
#include <vector>

#include "stunts/darts/DartController.h"
#include "tests/app/stunts/TargetSceneFixture.h"

namespace baton::test {
namespace {

using DartsScene = TargetSceneTest;

TEST_F(DartsScene, ARunAtTheBoardScoresExactlyTheValuesOfThePiecesThatFell) {
    Open("Stunt_Darts");
    auto* rules = dynamic_cast<DartController*>(parts.rules);
    ASSERT_NE(rules, nullptr);
    const DartController::TargetList board = rules->Pins();
    ASSERT_EQ(board.size(), 25u);
    std::vector<glm::vec3> hung;
    std::vector<int> score;
    for (const auto& piece : board) {
        hung.push_back(piece->GetTransform().Position());
        score.push_back(piece->score);
    }

    std::set<std::size_t> fell;
    PlayAttempt(0.0f, [&] {
        for (std::size_t i = 0; i < board.size(); ++i)
            if (board[i] && glm::distance(board[i]->GetTransform().Position(), hung[i]) > 0.3f) fell.insert(i);
        return rules->Pins().size();
    });
    ASSERT_EQ(rules->Round(), 0) << "a strike on every piece is not what this run does";

    ASSERT_FALSE(fell.empty()) << "the car flew into the board";
    int fallen = 0;
    for (std::size_t i = 0; i < board.size(); ++i) {
        EXPECT_EQ(fell.count(i) == 1, !board[i]) << "piece " << i << ": taken off the board exactly when it fell";
        if (fell.count(i)) fallen += score[i];
    }
    EXPECT_EQ(rules->RoundTotal(), fallen);
    EXPECT_EQ(ResultText(), std::to_string(fallen));
}

}  // namespace
}  // namespace baton::test
