/*
 * Keeps a label in step with one profile value. Init binds to the event named by the source and
 * draws once; each later event redraws through GetValue until Release drops the subscription.
 */
#include "menus/ValueDisplay.h"

#include "data/PlayerSave.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"

namespace baton {

namespace {

std::string FormatNumber(int value, NumberFormat format) {
    return format == NumberFormat::Grouped ? engine::format::Grouped(value) : std::to_string(value);
}

}  // namespace

void ValueDisplay::Init() {
    PlayerSave* profile = Profile();
    if (!profile) {
        engine::log::Error("Value display '{}' started before the player profile was loaded", GetGameObject().Name());
        return;
    }
    // The callback captures this display, so the subscription must not outlive it; OnDestroy
    // releases it.
    subscription = (profile->*source.event).Subscribe([this](int val) { OnUpdate(val); });
    Redraw();
}

void ValueDisplay::Release() { subscription.Reset(); }

std::string ValueDisplay::GetValue() const {
    const PlayerSave* profile = Profile();
    std::string shown = source.prefix;
    if (profile) shown += FormatNumber((profile->*source.value)(), source.format);
    return shown;
}

void ValueDisplay::Redraw() {
    if (text) text->SetText(GetValue());
}

// The text is read from the profile again, so the profile must store its new value before raising
// the event.
void ValueDisplay::OnUpdate(int) { Redraw(); }

PlayerSave* ValueDisplay::Profile() { return PlayerSave::Instance().get(); }

}  // namespace baton
