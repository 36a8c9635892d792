#pragma once
/// The catalogues' lookup rule: the first entry whose key equals the wanted one.
#include <algorithm>
#include <functional>

namespace baton {

/// The first element of `list` whose projected key equals `key`, or nullptr. The pointer is
/// valid while `list` is not changed.
template <class List, class Key, class Projection>
const typename List::value_type* FindFirst(const List& list, const Key& key, Projection projection) {
    auto it = std::ranges::find(list, key, projection);
    return it == list.end() ? nullptr : &*it;
}

}  // namespace baton
