#pragma once
/// Which kind of line a finish trigger is; lap counting alternates between them.
namespace baton {
enum class FinishMode { Start = 0, Finish = 1 };
}  // namespace baton
