#pragma once
/// Which axles of a car the engine drives. Stored in car records as its integer value.

namespace baton {

enum class CarDriveType { AWD = 0, FWD = 1, RWD = 2 };

}  // namespace baton
