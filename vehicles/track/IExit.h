#pragma once
/// Leaves the current track (implemented by the race and stunt sessions).
namespace baton {

class IExit {
public:
    virtual ~IExit() = default;
    virtual void Exit() = 0;
};

}  // namespace baton
