#pragma once
/// The complete tuning and look of one car model.
///
/// The car catalogue holds one CarConfig per model as a template. A player's car is a clone of
/// that template with the player's CarSave laid over it (ApplyValuesFromSave); the result is
/// written onto the vehicle controller of a spawned car (vehicles/assembly/CarConfigApply.h).
/// Plain value type: copying it copies everything (Clone is a field-by-field copy).
///
/// Units: speeds in m/s, forces in N, mass in kg, distances in m, angles in degrees; the other
/// controller parameters are the vehicle physics' own dimensionless ratios. Each upgrade level
/// adds kUpgradeGain (20 %) of the base value (suspension: removes it).
#include <string>

#include "data/CarDriveType.h"
#include "data/CarLook.h"
#include "data/CarUpgradeLevels.h"
#include "platform/tuning/VehicleTuning.h"

namespace baton {

class CarSave;

class CarConfig {
public:
    /// Rarity tier of a car model; the gacha's drop chances and prize icons depend on it.
    enum class Rareness { Blue = 0, Red = 1, Purple = 2, Gold = 3 };

    /// Gain per upgrade level; fixed, never stored.
    static constexpr float kUpgradeGain = 0.2f;
    /// The suspension factor never falls below this: level 5 and above would otherwise leave
    /// no (or a negative) suspension travel.
    static constexpr float kMinSuspensionFactor = 0.05f;

    /// Car model id, the key used by every catalogue. Empty stands for null.
    std::string id;
    Rareness rareness = Rareness::Blue;
    /// A template's speed level is always 0: it is not stored (see Fields).
    CarUpgradeLevels levels;
    /// Controller parameters, base values; a fresh record has them all 0. The traction control
    /// switch in it is not the car's: ApplyToCar keeps the controller's own.
    engine::VehicleTuning tuning = FreshTuning();
    float suspensionDistance = 0;  ///< suspension travel of every wheel, base value, m
    CarLook look;
    /// The model's own wheels.
    std::string defaultWheelId;
    CarDriveType driveType = CarDriveType::RWD;
    float suspensionDamper = 3000;  ///< damper of every wheel's suspension spring, N·s/m
    float mass = 1200;              ///< mass of the car's rigid body, kg

    // --- Upgraded values: the base value scaled by its level's factor. ---
    float MaxSpeedForward() const { return Upgraded(&engine::VehicleTuning::maxSpeedForward); }
    float MaxSpeedReverse() const { return Upgraded(&engine::VehicleTuning::maxSpeedReverse); }
    float MaxDriveForce() const { return Upgraded(&engine::VehicleTuning::maxDriveForce); }
    float ForceCurveShape() const { return Upgraded(&engine::VehicleTuning::forceCurveShape); }
    float TireFriction() const { return Upgraded(&engine::VehicleTuning::tireFriction); }
    float AntiRoll() const { return Upgraded(&engine::VehicleTuning::antiRoll); }
    float RollingResistance() const { return Upgraded(&engine::VehicleTuning::rollingResistance); }
    float MaxBrakeForce() const { return Upgraded(&engine::VehicleTuning::maxBrakeForce); }
    float SuspensionDistance() const { return suspensionDistance * SuspensionFactor(); }

    /// `tuning` with every upgraded parameter scaled by its level's factor.
    engine::VehicleTuning UpgradedTuning() const;
    /// 1 + kUpgradeGain x the level.
    float UpgradeFactor(int CarUpgradeLevels::*level) const;
    /// 1 - kUpgradeGain x the suspension level, but never below kMinSuspensionFactor.
    float SuspensionFactor() const;

    CarConfig Clone() const { return *this; }

    /// Lays a saved car's levels and look over `config` (normally a clone of the template).
    /// The id is not copied.
    static void ApplyValuesFromSave(CarConfig& config, const CarSave& save);

    /// Stored fields, in storage order (the speed level is not stored).
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("rareness", rareness);
        levels.FieldsWithoutSpeed(v);
        tuning.Fields(v);
        v("suspensionDistance", suspensionDistance);
        look.ConfigFields(v);
        v("defaultWheelId", defaultWheelId);
        v("driveType", driveType);
        v("suspensionDamper", suspensionDamper);
        v("mass", mass);
    }

private:
    float Upgraded(float engine::VehicleTuning::*parameter) const { return UpgradedTuning().*parameter; }
    static engine::VehicleTuning FreshTuning();
};

}  // namespace baton
