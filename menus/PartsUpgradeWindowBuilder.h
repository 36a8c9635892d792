#pragma once
/// Builds the upgrade screen in code, as a designer would lay it out on the 1280x720 reference
/// canvas: the category tabs down the left, the open category's sub-category tabs and options in
/// a panel on the right, the buy button at the bottom and the car on the stand in the middle.
///
/// Widget paths below the object named "PartsUpgrade" (created under `parent`):
///   Panel/{Back,Title,Buy,Buy/Text}, Panel/Tabs/{Color,Internal,Exterior,Wheels,Lights,Tinting,Horn},
///   Panel/Options/<Category>/Content/Tabs/<SubCategory> (the sub-category tabs),
///   Panel/Options/<Category>/Content/Area/<SubCategory>/Content/<Option> (option buttons),
///   Panel/Options/Wheels/Content/Sets/<Option>,
///   Panel/Options/Color/Content/Area/Paint/Content/{Spectrum,Spectrum/Dot,Hue,Saturation,Value},
///   Panel/Options/Color/Content/Area/PaintType/Content/Swatch0..7,
///   UpgradeDialog/Panel/{Text,Confirm,Cancel}.
/// Categories: Color (Paint, PaintType, WheelColor), Internal (Engine, Brakes, Transmission,
/// Suspension, Turbo), Exterior (Spoiler, Exhaust, Hood, FrontBumper, RearBumper, Skirt),
/// Wheels, Lights (FrontLights, RearLights), Tinting, Horn. Options are named Level0..3
/// (upgrades), Variant0..3 (body parts), Stock and Wheel0..9 (wheels).
namespace engine::ui {
class Widget;
}

namespace baton {

class ContentCatalogues;
class PartsUpgradeWindow;

/// The upgrade screen under `parent`, not yet registered or initialised; the stats bars and the
/// stand are the scene's to set. `catalogues` must outlive it. Owned by the scene.
PartsUpgradeWindow& BuildPartsUpgradeWindow(engine::ui::Widget& parent, const ContentCatalogues& catalogues);

}  // namespace baton
