#pragma once
/// The complete tuning and look of one car model.
///
/// The car catalogue holds one CarConfig per model as a template. A player's car is a clone of
/// that template with the player's CarSave laid over it (ApplyValuesFromSave); the result is
/// written onto the vehicle controller of a spawned car. Plain value type: copying it copies
/// everything (Clone is a field-by-field copy).
///
/// Units: speeds in m/s, forces in N, mass in kg, distances in m, angles in degrees; the other
/// controller parameters are the vehicle physics' own dimensionless ratios. The five upgrade
/// gains are fixed at 0.2: each level adds 20 % of the base value (suspension: removes 20 %).
#include <string>

#include <glm/vec3.hpp>

#include "data/CarDriveType.h"

namespace engine {
class VehicleController;
}

namespace baton {

class CarSave;

class CarConfig {
public:
    /// Rarity tier of a car model; the gacha's drop chances and prize icons depend on it.
    enum class Rareness { Blue = 0, Red = 1, Purple = 2, Gold = 3 };

    /// Car model id, the key used by every catalogue. Empty stands for null.
    std::string id;
    Rareness rareness = Rareness::Blue;

    // Upgrade levels (the speed level is private: see SpeedUpgradeLevel).
    int accelerationUpgradeLevel = 0;
    int powerUpgradeLevel = 0;
    int handlingUpgradeLevel = 0;
    int suspensionUpgradeLevel = 0;

    // Controller parameters, base values (the getters below return upgraded ones where noted).
    float centerOfMassPosition = 0;
    float centerOfMassHeightOffset = 0;
    float maxSpeedForward = 0;  ///< m/s
    float maxSpeedReverse = 0;  ///< m/s
    float tireFriction = 0;
    float antiRoll = 0;
    float maxSteerAngle = 0;  ///< degrees
    float aeroDrag = 0;
    float aeroDownforce = 0;
    float rollingResistance = 0;
    float maxDriveForce = 0;  ///< N
    float maxDriveSlip = 0;
    float driveForceToMaxSlip = 0;  ///< N
    float forceCurveShape = 0;
    float maxBrakeForce = 0;        ///< N
    float brakeForceToMaxSlip = 0;  ///< N
    float driveBalance = 0;
    float brakeBalance = 0;
    float tireFrictionBalance = 0;
    float aeroBalance = 0;
    float handlingBias = 0;
    float tractionControlRatio = 0;
    float brakeAssistRatio = 0;
    float steeringAssistRatio = 0;
    float suspensionDistance = 0;  ///< suspension travel of every wheel, m

    // Look.
    int colorPreset = 0;
    glm::vec3 colorHsv{0.0f};  ///< paint colour: hue, saturation, value
    int spoilerIndex = 0;
    int exhaustIndex = 0;
    int hoodIndex = 0;
    int frBumperIndex = 0;
    int bkBumperIndex = 0;
    int frLightsIndex = 0;
    int bkLightsIndex = 0;
    int skirtIndex = 0;
    /// Fitted wheels, "Wheel_<n>"; empty means the model's default wheels.
    std::string wheelId;
    /// The model's own wheels.
    std::string defaultWheelId;

    CarDriveType driveType = CarDriveType::RWD;
    float suspensionDamper = 3000;  ///< damper of every wheel's suspension spring, N·s/m
    float mass = 1200;              ///< mass of the car's rigid body, kg

    // --- Properties. Setters store the base value; getters return it, except the nine
    // upgraded ones, which scale it by their level's factor. ---
    int SpeedUpgradeLevel() const { return speedUpgradeLevel; }
    void SetSpeedUpgradeLevel(int level) { speedUpgradeLevel = level; }

    float MaxSpeedForward() const { return maxSpeedForward * SpeedFactor(); }
    float MaxSpeedReverse() const { return maxSpeedReverse * SpeedFactor(); }
    float MaxDriveForce() const { return maxDriveForce * PowerFactor(); }
    float ForceCurveShape() const { return forceCurveShape * AccelerationFactor(); }
    float TireFriction() const { return tireFriction * HandlingFactor(); }
    float AntiRoll() const { return antiRoll * HandlingFactor(); }
    float RollingResistance() const { return rollingResistance * HandlingFactor(); }
    float MaxBrakeForce() const { return maxBrakeForce * HandlingFactor(); }
    float SuspensionDistance() const { return suspensionDistance * SuspensionFactor(); }

    void SetMaxSpeedForward(float v) { maxSpeedForward = v; }
    void SetMaxSpeedReverse(float v) { maxSpeedReverse = v; }
    void SetMaxDriveForce(float v) { maxDriveForce = v; }
    void SetForceCurveShape(float v) { forceCurveShape = v; }
    void SetTireFriction(float v) { tireFriction = v; }
    void SetAntiRoll(float v) { antiRoll = v; }
    void SetRollingResistance(float v) { rollingResistance = v; }
    void SetMaxBrakeForce(float v) { maxBrakeForce = v; }
    void SetSuspensionDistance(float v) { suspensionDistance = v; }

#define BATON_CAR_CONFIG_RAW_PROPERTY(Name, field) \
    float Name() const { return field; }           \
    void Set##Name(float v) { field = v; }
    BATON_CAR_CONFIG_RAW_PROPERTY(CenterOfMassPosition, centerOfMassPosition)
    BATON_CAR_CONFIG_RAW_PROPERTY(CenterOfMassHeightOffset, centerOfMassHeightOffset)
    BATON_CAR_CONFIG_RAW_PROPERTY(MaxSteerAngle, maxSteerAngle)
    BATON_CAR_CONFIG_RAW_PROPERTY(AeroDrag, aeroDrag)
    BATON_CAR_CONFIG_RAW_PROPERTY(AeroDownforce, aeroDownforce)
    BATON_CAR_CONFIG_RAW_PROPERTY(MaxDriveSlip, maxDriveSlip)
    BATON_CAR_CONFIG_RAW_PROPERTY(DriveForceToMaxSlip, driveForceToMaxSlip)
    BATON_CAR_CONFIG_RAW_PROPERTY(BrakeForceToMaxSlip, brakeForceToMaxSlip)
    BATON_CAR_CONFIG_RAW_PROPERTY(DriveBalance, driveBalance)
    BATON_CAR_CONFIG_RAW_PROPERTY(BrakeBalance, brakeBalance)
    BATON_CAR_CONFIG_RAW_PROPERTY(TireFrictionBalance, tireFrictionBalance)
    BATON_CAR_CONFIG_RAW_PROPERTY(AeroBalance, aeroBalance)
    BATON_CAR_CONFIG_RAW_PROPERTY(HandlingBias, handlingBias)
    BATON_CAR_CONFIG_RAW_PROPERTY(TractionControlRatio, tractionControlRatio)
    BATON_CAR_CONFIG_RAW_PROPERTY(BrakeAssistRatio, brakeAssistRatio)
    BATON_CAR_CONFIG_RAW_PROPERTY(SteeringAssistRatio, steeringAssistRatio)
#undef BATON_CAR_CONFIG_RAW_PROPERTY

    // --- Upgrade factors (single precision). ---
    float SpeedFactor() const { return 1.0f + speedUpgradeMtl * static_cast<float>(speedUpgradeLevel); }
    float AccelerationFactor() const {
        return 1.0f + accelerationUpgradeMtl * static_cast<float>(accelerationUpgradeLevel);
    }
    float PowerFactor() const { return 1.0f + powerUpgradeMtl * static_cast<float>(powerUpgradeLevel); }
    float HandlingFactor() const { return 1.0f + handlingUpgradeMtl * static_cast<float>(handlingUpgradeLevel); }
    /// 1 - 0.2 x level, but never below kMinSuspensionFactor: level 5 and above would otherwise
    /// leave no (or a negative) suspension travel.
    float SuspensionFactor() const;
    static constexpr float kMinSuspensionFactor = 0.05f;

    // --- Operations. ---
    /// Writes the upgraded parameters, drive type and mass onto a spawned car's controller.
    /// Look fields are not touched (the car assembly applies them).
    void ApplyToCar(engine::VehicleController& controller) const;
    /// The same as ApplyToCar with every upgrade factor taken as 1.
    void ApplyToCarRaw(engine::VehicleController& controller) const;
    /// Reads the controller's current parameters back as base values. The controller must
    /// have at least one wheel. Ids, levels and looks are left as they are.
    void CopyFromCar(const engine::VehicleController& controller);

    CarConfig Clone() const { return *this; }

    /// Lays a saved car's levels and looks over `config` (normally a clone of the template).
    /// The id is not copied.
    static void ApplyValuesFromSave(CarConfig& config, const CarSave& save);

    /// Stored fields, in storage order (the speed level and the gains are not stored).
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("rareness", rareness);
        v("accelerationUpgradeLevel", accelerationUpgradeLevel);
        v("powerUpgradeLevel", powerUpgradeLevel);
        v("handlingUpgradeLevel", handlingUpgradeLevel);
        v("suspensionUpgradeLevel", suspensionUpgradeLevel);
        v("centerOfMassPosition", centerOfMassPosition);
        v("centerOfMassHeightOffset", centerOfMassHeightOffset);
        v("maxSpeedForward", maxSpeedForward);
        v("maxSpeedReverse", maxSpeedReverse);
        v("tireFriction", tireFriction);
        v("antiRoll", antiRoll);
        v("maxSteerAngle", maxSteerAngle);
        v("aeroDrag", aeroDrag);
        v("aeroDownforce", aeroDownforce);
        v("rollingResistance", rollingResistance);
        v("maxDriveForce", maxDriveForce);
        v("maxDriveSlip", maxDriveSlip);
        v("driveForceToMaxSlip", driveForceToMaxSlip);
        v("forceCurveShape", forceCurveShape);
        v("maxBrakeForce", maxBrakeForce);
        v("brakeForceToMaxSlip", brakeForceToMaxSlip);
        v("driveBalance", driveBalance);
        v("brakeBalance", brakeBalance);
        v("tireFrictionBalance", tireFrictionBalance);
        v("aeroBalance", aeroBalance);
        v("handlingBias", handlingBias);
        v("tractionControlRatio", tractionControlRatio);
        v("brakeAssistRatio", brakeAssistRatio);
        v("steeringAssistRatio", steeringAssistRatio);
        v("suspensionDistance", suspensionDistance);
        v("colorPreset", colorPreset);
        v("colorHsv", colorHsv);
        v("spoilerIndex", spoilerIndex);
        v("exhaustIndex", exhaustIndex);
        v("hoodIndex", hoodIndex);
        v("frBumperIndex", frBumperIndex);
        v("bkBumperIndex", bkBumperIndex);
        v("frLightsIndex", frLightsIndex);
        v("bkLightsIndex", bkLightsIndex);
        v("skirtIndex", skirtIndex);
        v("wheelId", wheelId);
        v("defaultWheelId", defaultWheelId);
        v("driveType", driveType);
        v("suspensionDamper", suspensionDamper);
        v("mass", mass);
    }

private:
    int speedUpgradeLevel = 0;
    // Gains per upgrade level; fixed, never stored.
    float speedUpgradeMtl = 0.2f;
    float accelerationUpgradeMtl = 0.2f;
    float powerUpgradeMtl = 0.2f;
    float handlingUpgradeMtl = 0.2f;
    float suspensionUpgradeMtl = 0.2f;
};

}  // namespace baton
