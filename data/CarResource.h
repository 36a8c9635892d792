#pragma once
/// One entry of the car resource catalogue: a car body or wheel set id and the asset-store key
/// of its model template. Plain designer data; the loading state of an entry (its load handle)
/// is run-time state kept by whoever loads it, never stored here.
#include <string>

namespace baton {

struct CarResource {
    /// Car id (bodies) or wheel id ("Wheel_<n>"); cars and wheels share one id space.
    std::string id;
    /// Asset-store key of the model template; empty when not assigned yet.
    std::string reference;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("reference", reference);
    }
};

}  // namespace baton
