#pragma once
/// Reads a placement list of map objects exported by an outside map tool (design time): the
/// XML "SpoonerPlacements" with one "Placement" per placed object ("HashName" its name,
/// "Type" its kind, "PositionRotation" with X, Y, Z in metres and Pitch, Yaw, Roll in degrees)
/// and reports which objects of type "3" have no counterpart among `props` (matched by exact
/// name). The placements are kept under a new root object "MpRoot", turned -90 degrees about
/// x and mirrored in x (scale -1, 1, 1), which brings the tool's z-up frame into the game's;
/// with `placeProps` a copy of the matching prop is put at each placement under it.
///
/// Every number must parse (a point as the decimal separator): a bad number or malformed XML
/// stops the run before anything is made, with "Map XML: <reason>" in the log.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class ModelAsset;
}

namespace baton {

struct MapPlacement {
    std::string hashName;
    std::string type;
    glm::vec3 position{0.0f};  ///< metres, in the tool's frame
    glm::vec3 angles{0.0f};    ///< pitch, yaw, roll, degrees
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class MapParser : public engine::Component {
public:
    /// The text of the placement list.
    std::string xmlFile;
    /// Scene objects that stand for map objects, matched by name.
    std::vector<engine::Handle<engine::GameObject>> props;
    /// Put a copy of the matching prop at every placement under "MpRoot".
    bool placeProps = false;

    /// Reads the list, makes "MpRoot", logs the missing names (one a line) and then "Done".
    /// False when the list could not be read (nothing is made then).
    bool ParseMap();
    /// Parents each prop named "<name>_Root" to the first other prop whose lower-case name
    /// contains <name> in lower case; logs those that found none, one a line (an empty line
    /// when every one found its place).
    void AttachRootObjects();

    /// The quaternion of yaw, pitch and roll in radians, in the tool's z-up frame: yaw turns
    /// about z, pitch about x, roll about y.
    static glm::quat RotationYawPitchRoll(float yaw, float pitch, float roll);

    engine::GameObject* Root() const { return root.Get(); }
    const std::vector<MapPlacement>& Placements() const { return placements; }
    const std::set<std::string>& MissingNames() const { return missing; }

private:
    bool Read(std::vector<MapPlacement>& out) const;
    void Place(engine::GameObject& prop, const MapPlacement& p);

    engine::Handle<engine::GameObject> root;
    std::vector<MapPlacement> placements;
    std::set<std::string> missing;
    std::map<std::string, std::shared_ptr<engine::ModelAsset>> templates;
};

}  // namespace baton
