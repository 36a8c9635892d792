#include "menus/ValueDisplay.h"

#include "data/PlayerSave.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"

namespace baton {

void ValueDisplay::Init() {
    PlayerSave* profile = Profile();
    if (!profile) {
        engine::log::Error("Value display '{}' started before the player profile was loaded", GetGameObject().Name());
        return;
    }
    subscription = ProfileEvent(*profile).Subscribe([this](int val) { OnUpdate(val); });
    Redraw();
}

void ValueDisplay::Release() { subscription.Reset(); }

void ValueDisplay::Redraw() {
    if (text) text->SetText(GetValue());
}

void ValueDisplay::OnUpdate(int) { Redraw(); }

PlayerSave* ValueDisplay::Profile() { return PlayerSave::Instance().get(); }

}  // namespace baton
