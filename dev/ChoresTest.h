#pragma once
/// ChoresTest: a developer component. Its button completes the first open sale-popup chore by
/// reporting that chore's kind with 1000000 (which also advances a daily chore of that kind);
/// Perform reports `type` with `amount`.
#include "data/DailyChoresTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Subscription.h"

namespace engine::ui {
class Button;
}

namespace baton {

class ChoresTest : public engine::Component {
public:
    /// Amount the button's report uses to complete any sale chore.
    static constexpr int kCompleteAmount = 1000000;

    DailyChoresTypes type = DailyChoresTypes::CollectFlags;
    int amount = 10;
    /// Optional.
    engine::ui::Button* testButton = nullptr;

    /// Wires the button.
    void Start() override;
    /// Reports `type` with `amount`.
    void Perform();
    /// Reports the kind of the first sale chore below its target with kCompleteAmount; logs when
    /// there is none.
    void CompleteSaleChore();

private:
    engine::Subscription click;
};

}  // namespace baton
