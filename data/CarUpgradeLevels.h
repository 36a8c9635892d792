#pragma once
/// The five upgrade levels of one car, as the garage sells them. A car template and a saved
/// car carry the same record; only the saved car stores the speed level.
namespace baton {

struct CarUpgradeLevels {
    int speed = 0;
    int acceleration = 0;
    int power = 0;
    int handling = 0;
    int suspension = 0;

    bool operator==(const CarUpgradeLevels&) const = default;

    /// Every level, in storage order.
    template <class V>
    void Fields(V& v) {
        v("speedUpgradeLevel", speed);
        FieldsWithoutSpeed(v);
    }

    /// The levels a car template stores: its speed level is never stored, so neither
    /// catalogue data nor a configuration file can set it.
    template <class V>
    void FieldsWithoutSpeed(V& v) {
        v("accelerationUpgradeLevel", acceleration);
        v("powerUpgradeLevel", power);
        v("handlingUpgradeLevel", handling);
        v("suspensionUpgradeLevel", suspension);
    }
};

}  // namespace baton
