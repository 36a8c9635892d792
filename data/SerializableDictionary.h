#pragma once
/// A hash map that can be stored as a JSON record: designer tables keyed by car id, map id,
/// window id and so on.
///
/// The stored form is the ordered list `_keys` of `{_key, _value}` pairs; the hash map is
/// rebuilt from that list after loading (`OnAfterDeserialize`) and the list is topped up from
/// the map before storing (`OnBeforeSerialize`). The JSON record serializer calls both hooks.
///
/// Invariant after loading: the map holds, for each distinct non-null key of the list, the
/// value of the first pair with that key; pairs with a null key or a null value are left out of
/// the map but stay in the list, which keeps every pair exactly as stored.
///
/// What "null" means is decided by `SerializableNull<T>`: an empty string key is a null key (the
/// JSON form writes null strings as ""), an empty `std::optional` or a null pointer is a null
/// value. Plain values (numbers, enumerations, strings as values, nested records) are never
/// null. Specialise `SerializableNull` for other nullable value types.
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace baton {

/// Whether a stored key or value counts as null (see the file comment).
template <class T>
struct SerializableNull {
    static bool Is(const T&) { return false; }
};
template <>
struct SerializableNull<std::string> {
    static bool Is(const std::string& s) { return s.empty(); }
};
template <class T>
struct SerializableNull<std::optional<T>> {
    static bool Is(const std::optional<T>& v) { return !v.has_value(); }
};
template <class T>
struct SerializableNull<std::shared_ptr<T>> {
    static bool Is(const std::shared_ptr<T>& v) { return v == nullptr; }
};
template <class T>
struct SerializableNull<T*> {
    static bool Is(T* v) { return v == nullptr; }
};

/// Whether value type `V` can be null, so that null values are kept out of the map on load.
/// Strings as values are never null: an empty display name is a real entry.
template <class V>
bool IsNullValue(const V& value) {
    if constexpr (std::is_same_v<V, std::string>) {
        return false;
    } else {
        return SerializableNull<V>::Is(value);
    }
}

/// A key that no pair holds was looked up with the indexer, or `Add` met a key already present.
class DictionaryError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A key as text for error messages.
template <class K>
std::string DescribeKey(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string>) {
        return "\"" + std::string(key) + "\"";
    } else if constexpr (std::is_enum_v<K>) {
        return std::to_string(static_cast<long long>(key));
    } else if constexpr (std::is_arithmetic_v<K>) {
        return std::to_string(key);
    } else {
        return "(key)";
    }
}

/// One stored pair of a `SerializableDictionary`.
template <class K, class V>
class SerializableKVP {
public:
    SerializableKVP() = default;
    SerializableKVP(K key, V value) : _key(std::move(key)), _value(std::move(value)) {}

    const K& Key() const { return _key; }
    const V& Value() const { return _value; }
    /// The pair's value whatever key is passed (a pair holds one value only).
    template <class Any>
    const V& operator[](const Any&) const {
        return _value;
    }
    /// Whether the pair's value belongs in the map (null values do not).
    bool HasMapValue() const { return !IsNullValue(_value); }

    template <class Vis>
    void Fields(Vis& v) {
        v("_key", _key);
        v("_value", _value);
    }

private:
    K _key{};
    V _value{};
};

/// What both dictionary variants share: the stored list, the map and the map's operations.
/// `Pair` is the stored pair type; it is constructible from (key, value) and tells whether it
/// has a value for the map (`HasMapValue`) and which (`Value`).
template <class K, class V, class Pair>
class SerializableDictionaryBase {
public:
    using Map = std::unordered_map<K, V>;

    /// Adds the entry to the map and appends its pair to the list. A key already in the map
    /// raises DictionaryError and leaves both unchanged.
    void Add(K key, V value) {
        if (map_.contains(key)) throw DictionaryError("key already in dictionary: " + DescribeKey(key));
        map_.emplace(key, value);
        _keys.emplace_back(std::move(key), std::move(value));
    }

    /// The map's own insertion: sets the entry in the map only. Its pair reaches the list when
    /// the dictionary is next stored (see OnBeforeSerialize).
    void Set(const K& key, V value) { map_.insert_or_assign(key, std::move(value)); }

    /// The map's lookup: the value, or nullptr when the key is absent from the map.
    const V* TryGetValue(const K& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    bool ContainsKey(const K& key) const { return map_.contains(key); }
    std::size_t Count() const { return map_.size(); }
    typename Map::const_iterator begin() const { return map_.begin(); }
    typename Map::const_iterator end() const { return map_.end(); }

    /// The stored pairs, in stored order, duplicates and nulls included.
    const std::vector<Pair>& Pairs() const { return _keys; }

    /// Before storing: when the list holds fewer pairs than the map has entries, one pair per
    /// map entry (in the map's order) is appended; the list is not cleared first.
    void OnBeforeSerialize() {
        if (_keys.size() >= map_.size()) return;
        for (const auto& [key, value] : map_) _keys.emplace_back(key, value);
    }

    /// After loading: rebuilds the map from the list (first pair of each key wins; pairs with a
    /// null key or without a value for the map are skipped).
    void OnAfterDeserialize() {
        map_.clear();
        for (const Pair& pair : _keys) {
            if (SerializableNull<K>::Is(pair.Key()) || !pair.HasMapValue()) continue;
            map_.try_emplace(pair.Key(), pair.Value());
        }
    }

    template <class Vis>
    void Fields(Vis& v) {
        v("_keys", _keys);
    }

protected:
    /// The first stored pair with `key` (a search of the list, not of the map). Raises
    /// DictionaryError when no pair has the key.
    const Pair& FindPair(const K& key) const {
        for (const Pair& pair : _keys) {
            if (pair.Key() == key) return pair;
        }
        throw DictionaryError("key not found in dictionary: " + DescribeKey(key));
    }

private:
    std::vector<Pair> _keys;
    Map map_;
};

template <class K, class V>
class SerializableDictionary : public SerializableDictionaryBase<K, V, SerializableKVP<K, V>> {
public:
    using Pair = SerializableKVP<K, V>;

    /// The value of the first stored pair whose key equals `key` (a search of the list, so a
    /// pair whose null value kept it out of the map still answers). Raises DictionaryError when
    /// no pair has the key: use `TryGetValue` where a missing key is expected.
    const V& operator[](const K& key) const { return this->FindPair(key).Value(); }
};

}  // namespace baton
