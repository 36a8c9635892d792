#pragma once
/// A variant of `SerializableDictionary` whose stored pairs carry a list of values each
/// (`{_key, _values}`); the map holds, per key, the first value of the first pair with that key.
/// Kept for tables that may grow to several values per key; no catalogue uses it today.
///
/// Null rules are those of `SerializableDictionary` (see SerializableDictionary.h); a pair whose
/// value list is empty has no first value and is left out of the map like a null list.
#include <cstddef>
#include <unordered_map>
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

    const K& Key() const { return _key; }
    const std::vector<V>& Values() const { return _values; }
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
class SerializableDictionaryBoxed {
public:
    using Pair = SerializableKVPBoxed<K, V>;
    using Map = std::unordered_map<K, V>;

    /// The whole value list of the first stored pair with `key` (a search of the list).
    /// Raises DictionaryError when no pair has the key.
    const std::vector<V>& operator[](const K& key) const { return FindPair(key).Values(); }
    /// The value at `index` of that list. Raises DictionaryError when the key or index is missing.
    const V& At(const K& key, std::size_t index) const { return FindPair(key).At(index); }

    /// Adds the entry to the map and appends a pair holding the one value. A key already in the
    /// map raises DictionaryError and leaves both unchanged.
    void Add(K key, V value) {
        if (map_.contains(key)) throw DictionaryError("key already in dictionary: " + DescribeKey(key));
        map_.emplace(key, value);
        _keys.emplace_back(std::move(key), std::vector<V>{std::move(value)});
    }

    /// The map's own insertion (map only; the pair is appended when next stored).
    void Set(const K& key, V value) { map_.insert_or_assign(key, std::move(value)); }

    const V* TryGetValue(const K& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    bool ContainsKey(const K& key) const { return map_.contains(key); }
    std::size_t Count() const { return map_.size(); }
    typename Map::const_iterator begin() const { return map_.begin(); }
    typename Map::const_iterator end() const { return map_.end(); }
    const std::vector<Pair>& Pairs() const { return _keys; }

    /// Before storing: like SerializableDictionary, each appended pair holds the map's value.
    void OnBeforeSerialize() {
        if (_keys.size() >= map_.size()) return;
        for (const auto& [key, value] : map_) _keys.emplace_back(key, std::vector<V>{value});
    }

    /// After loading: each key (first occurrence; null keys and empty lists skipped) maps to the
    /// first value of its list.
    void OnAfterDeserialize() {
        map_.clear();
        for (const Pair& pair : _keys) {
            if (SerializableNull<K>::Is(pair.Key()) || pair.Values().empty()) continue;
            map_.try_emplace(pair.Key(), pair.Values().front());
        }
    }

    template <class Vis>
    void Fields(Vis& v) {
        v("_keys", _keys);
    }

private:
    const Pair& FindPair(const K& key) const {
        for (const Pair& pair : _keys) {
            if (pair.Key() == key) return pair;
        }
        throw DictionaryError("key not found in dictionary: " + DescribeKey(key));
    }

    std::vector<Pair> _keys;
    Map map_;
};

}  // namespace baton
