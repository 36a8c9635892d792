#pragma once
/// The tabs of the upgrade screen. A category (Cat...) is a tab of the screen's categories
/// manager; a sub-category (SubCat...) is a tab of its nested manager. They add nothing to a
/// window beyond their kind: a plain tab shows designer panels (the paint sliders, the paint
/// swatches), an option holder carries option buttons of one target.
///
/// The categories: colour (body colour, paint type, wheel colour), internals (engine, brakes,
/// transmission, suspension, turbo), exterior (spoiler, exhaust, hood, front and rear bumpers,
/// skirt), wheels, lights (front, rear), tinting and horn.
#include "menus/PartUpdateButtonHolder.h"
#include "menus/framework/Window.h"

namespace baton {

class CatColorWindow : public Window {};
class CatInternalWindow : public Window {};
class CatExteriorlWindow : public PartUpdateButtonHolder {};
class CatWheelslWindow : public PartUpdateButtonHolder {};
class CatCatLightlWindow : public Window {};
class CatTintingWindow : public Window {};
class CatHornWindow : public Window {};

class SubCatEngineWindow : public PartUpdateButtonHolder {};
class SubCatBrakeWindow : public PartUpdateButtonHolder {};
class SubCatTransmissionWindow : public PartUpdateButtonHolder {};
class SubCatSuspentionWindow : public PartUpdateButtonHolder {};
class SubCatTurboWindow : public PartUpdateButtonHolder {};
class SubCatColorWindow : public Window {};
class SubCatPaintTypeWindow : public Window {};
class SubCatWheelColorWindow : public Window {};
class SubCatSpoilerWindow : public PartUpdateButtonHolder {};
/// Holds the exhaust variants, so a model shows only the exhausts it has.
class SubCatExhaustWindow : public PartUpdateButtonHolder {};
class SubCatHoodWindow : public PartUpdateButtonHolder {};
class SubCatFrBumperWindow : public PartUpdateButtonHolder {};
class SubCatBkBumperWindow : public PartUpdateButtonHolder {};
class SubCatFrLightsWindow : public PartUpdateButtonHolder {};
class SubCatBkLightsWindow : public PartUpdateButtonHolder {};
class SubCatSkirtWindow : public PartUpdateButtonHolder {};

}  // namespace baton
