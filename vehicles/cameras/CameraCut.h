#pragma once
/// The cut the stunt cameras share: hide the normal camera and show a second one at its pose, so
/// the picture does not jump in the frame of the cut.
namespace engine {
class GameObject;
}

namespace baton {

/// Puts `second` at `first`'s world pose, hides `first` and shows `second`. False (nothing
/// changed) when either is missing.
bool CutToSecondCamera(engine::GameObject* first, engine::GameObject* second);

}  // namespace baton
