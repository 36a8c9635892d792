#pragma once
/// Makes the per-round copies of an event's targets (bowling pins, dart-board pieces) from the
/// templates a designer placed in the scene. A copy repeats the template's object tree (names,
/// layer, tag, local poses, active flags) with its drawing, colliders and rigid body, and the
/// board-piece settings; other components are not carried over.
///
/// The copy takes the template's world position and rotation under `parent` (nullptr: the top
/// level of the scene). It is hidden when the template is hidden, and made hidden before any of
/// its components is added, so nothing of it wakes until the event shows it.
namespace engine {
class GameObject;
}

namespace baton {

class TargetCopier {
public:
    static engine::GameObject* Copy(const engine::GameObject& source, engine::GameObject* parent);
};

}  // namespace baton
