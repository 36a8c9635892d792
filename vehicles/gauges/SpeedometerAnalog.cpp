/*
 * Turns speed, rpm and gear into needle angles, digits and sprites. Speed and rpm become fractions
 * of their full scales, the stored fraction moves towards the new one by a step limited by frame
 * time, and the angle follows from the stored fraction. SetMaxSpeed and SetMaxRpm supply the
 * scales.
 */
#include "vehicles/gauges/SpeedometerAnalog.h"

#include <algorithm>
#include <cmath>

#include "data/PlayerSave.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace baton {

namespace {

bool UsesMph() {
    auto player = PlayerSave::Instance();
    return player && player->mphSpeed;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target when it is within reach prevents overshoot.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

}  // namespace

float SpeedometerAnalog::DisplaySpeed(float mps) { return std::abs(mps * 3.6f * (UsesMph() ? 0.621f : 1.0f)); }

void SpeedometerAnalog::SetAngle(engine::GameObject* needle, float degrees) {
    if (needle != nullptr) needle->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

void SpeedometerAnalog::Start() { StartRoutine(WriteUnitLabel()); }

engine::Routine SpeedometerAnalog::WriteUnitLabel() {
    co_await engine::NextFrame();
    if (engine::ui::Label* l = speedModeTxt.Get()) l->SetText(UsesMph() ? "mp/h" : "km/h");
}

void SpeedometerAnalog::SetSpeed(float mps) {
    float shown = DisplaySpeed(mps);
    // The needle may pass full scale by a tenth: on a 280 scale, 140 gives 0.5 and 400 stops at
    // 1.1.
    float target = std::clamp(maxSpeed > 0.0f ? shown / maxSpeed : 0.0f, 0.0f, 1.1f);
    // Ten fractions per second, so a full sweep takes 0.1 s, against 1 s for the rpm needle.
    speedCurrentPortion = MoveTowards(speedCurrentPortion, target, 10.0f * engine::Time::DeltaTime());
    // The absolute span makes the needle turn towards smaller angles whichever limit is larger;
    // from 120 to -120, half scale lands on 0.
    SetAngle(arrow.Get(), minArrowAngle - speedCurrentPortion * std::abs(maxArrowAngle - minArrowAngle));
    if (engine::ui::Label* l = speedTxt.Get()) l->SetText(engine::format::ThreeDigits(static_cast<int>(shown)));
}

void SpeedometerAnalog::SetRpm(float rpm) {
    // With no top rpm yet the needle rests at zero rather than dividing by zero.
    float target = maxRpm > 0.0f ? std::abs(rpm) / maxRpm : 0.0f;
    rpmCurrentPortion = MoveTowards(rpmCurrentPortion, target, 1.0f * engine::Time::DeltaTime());
    float curve =
        std::clamp(tachometerMtlCurve ? tachometerMtlCurve(rpmCurrentPortion) : rpmCurrentPortion, 0.0f, 1.0f);
    SetAngle(tachometerArrow.Get(), minArrowAngle + (maxTachometerArrowAngle - minArrowAngle) * curve);
}

void SpeedometerAnalog::SetMaxSpeed(float mps) {
    maxSpeed = mps * 3.6f * (UsesMph() ? 0.621f : 1.0f);
    std::string face;
    bool found = false;
    for (const auto& pair : scales.Pairs()) {
        // The first larger key in stored order wins, so keys must ascend to give the tightest
        // face. 60 m/s is 216 km/h: of 200, 240 and 300 it takes 240.
        if (static_cast<float>(pair.Key()) > maxSpeed) {
            face = pair.Value();
            found = true;
            break;
        }
    }
    if (!found) {
        const std::string* fallback = scales.TryGetValue(400);
        face = fallback ? *fallback : std::string();
    }
    if (engine::ui::Image* img = scaleImage.Get()) img->SetSprite(face);
}

void SpeedometerAnalog::SetGear(int gear) {
    const std::string& sprite = gear == 0 ? gearSprites[1] : gear == -1 ? gearSprites[2] : gearSprites[0];
    if (engine::ui::Image* img = gearImage.Get()) img->SetSprite(sprite);
}

}  // namespace baton
