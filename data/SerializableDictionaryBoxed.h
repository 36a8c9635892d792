#pragma once
/// A variant of `SerializableDictionary` whose stored pairs carry a list of values each
/// (`{_key, _values}`); the map holds, per key, the first value of the first pair with that key.
/// Kept for tables that may grow to several values per key; no catalogue uses it today.
///
/// Null rules are those of `SerializableDictionary` (see SerializableDictionary.h); a pair whose
/// value list is empty has no first value and is left out of the map like a null list.
#include <cstddef>
#include <utility>
#include <vector>

#include "data/SerializableDictionary.h"

namespace baton {

/// One stored pair of a `SerializableDictionaryBoxed`: a key and its list of values.
template <class K, class V>
class SerializableKVPBoxed {
public:
    SerializableKVPBoxed() = default;
    SerializableKVPBoxed(K key, std::vector<V> values) : _key(std::move(key)), _values(std::move(values)) {}
    /// A pair whose list holds the one value (how Add and storing from the map make pairs).
    SerializableKVPBoxed(K key, V value) : _key(std::move(key)), _values{std::move(value)} {}

    const K& Key() const { return _key; }
    const std::vector<V>& Values() const { return _values; }
    /// An empty list has no first value for the map.
    bool HasMapValue() const { return !_values.empty(); }
    /// The first value. Raises DictionaryError when the list is empty.
    const V& Value() const { return At(0); }
    /// The value at `index` of the list. Raises DictionaryError when out of range.
    const V& At(std::size_t index) const {
        if (index >= _values.size()) throw DictionaryError("value index out of range: " + std::to_string(index));
        return _values[index];
    }

    template <class Vis>
    void Fields(Vis& v) {
        v("_key", _key);
        v("_values", _values);
    }

private:
    K _key{};
    std::vector<V> _values;
};

template <class K, class V>
class SerializableDictionaryBoxed : public SerializableDictionaryBase<K, V, SerializableKVPBoxed<K, V>> {
public:
    using Pair = SerializableKVPBoxed<K, V>;

    /// The whole value list of the first stored pair with `key` (a search of the list).
    /// Raises DictionaryError when no pair has the key.
    const std::vector<V>& operator[](const K& key) const { return this->FindPair(key).Values(); }
    /// The value at `index` of that list. Raises DictionaryError when the key or index is missing.
    const V& At(const K& key, std::size_t index) const { return this->FindPair(key).At(index); }
};

}  // namespace baton
