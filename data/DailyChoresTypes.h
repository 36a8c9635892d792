#pragma once
/// The kinds of daily chore. Stored as their integer value (DailyChoresSave::choreType).

namespace baton {

enum class DailyChoresTypes : int {
    CollectFlags = 0,
    UnlockNewMap = 1,
    TakeFirstPlace = 2,
    TotalAirborne = 3,
    Drift = 4,
    SwapWheels = 5,
    MoneyGoal = 6,
    Darts = 7,
    LongJump = 8,
    BuyWithIAP = 9,
    Login = 10,
};

}  // namespace baton
