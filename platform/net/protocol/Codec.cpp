/*
 * Turns protocol messages into MessagePack bytes and back. Each message is an array of its kind
 * followed by its fields, in the order its Fields function lists them, and that one list drives
 * both Writer and the Take overloads, so the two directions cannot drift apart. Encode writes
 * through a Writer into a ByteSink that must be finished before the bytes are used. Decode unpacks
 * into a per-thread zone, checks limits and shape, then copies the fields into a Message that owns
 * its data. EncodeStreamRelay skips the decoding and splices already encoded values behind a new
 * header.
 */
#include "platform/net/protocol/Codec.h"

#include <msgpack.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace engine::net {

namespace {

// Extension type codes of the typed values.
enum ExtType : int8_t { ExtLong = 1, ExtVector3 = 2, ExtQuaternion = 3, ExtFloat = 4, ExtDouble = 5 };

// Nesting allowed inside one message: message, struct, list, struct, value arrays.
constexpr size_t kMaxDepth = 10;
// Largest item counts of a single array and a single map. They are enforced during unpacking, so
// the Take functions can size their containers from the wire count.
constexpr size_t kMaxArray = 1024;
constexpr size_t kMaxMap = 256;
constexpr size_t kTypicalMessageBytes = 128;

// True for a record, meaning a type whose static Fields passes its members to a callable. The
// order of that list is the wire order, so reordering or adding a member changes the format for
// both ends.
template <class T>
constexpr bool kHasFields = requires(T& t) {
    T::Fields(t, [](auto&...) {});
};

// Numbers inside extension bodies are little-endian, written by shifts so the host's byte order
// does not matter: 0x01020304 becomes 04 03 02 01.
void PutU32(char* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

void PutU64(char* out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

uint32_t GetU32(const char* in) {
    uint32_t v = 0;
    // The step through uint8_t matters where char is signed: a byte 0xff would otherwise widen to
    // 0xffffffff and overwrite the higher bytes of the result.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[i])) << (8 * i);
    return v;
}

uint64_t GetU64(const char* in) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[i])) << (8 * i);
    return v;
}

// ---- writing -------------------------------------------------------------

// The packer's output stream: appends straight to the message's bytes. The
// packer writes a message in many pieces of a few bytes; a vector's generic
// insert costs more than the copy itself, so the sink grows the bytes only
// when they are full and copies into them, and Finish() cuts them to what was written.
class ByteSink {
public:
    // The bytes are resized at once, not just reserved, so until Finish their size says nothing
    // about how much has been written.
    ByteSink(Bytes& bytes, size_t expected) : out(bytes) { out.resize(expected); }

    void write(const char* data, size_t size) {
        // Doubling keeps the number of reallocations low, and the second operand covers one piece
        // larger than that. With 128 bytes of which 100 are used, a 60-byte piece grows them to
        // 256, a 400-byte piece to 500.
        if (used + size > out.size()) out.resize(std::max(2 * out.size(), used + size));
        std::memcpy(out.data() + used, data, size);
        used += size;
    }

    void Finish() { out.resize(used); }

private:
    Bytes& out;
    size_t used = 0;
};

class Writer {
public:
    explicit Writer(ByteSink& sink) : pk(sink) {}

    void Put(bool v) { v ? pk.pack_true() : pk.pack_false(); }
    void Put(int32_t v) { pk.pack_int32(v); }
    void Put(uint32_t v) { pk.pack_uint32(v); }
    void Put(int64_t v) { pk.pack_int64(v); }
    void Put(const std::string& v) { pk.pack_str(static_cast<uint32_t>(v.size())).pack_str_body(v.data(), v.size()); }
    void Put(const Vec3& v) { PutFloats(ExtVector3, {v.x, v.y, v.z}); }
    void Put(const Quat& v) { PutFloats(ExtQuaternion, {v.x, v.y, v.z, v.w}); }
    void Put(const Value& v) {
        std::visit([this](const auto& x) { PutValue(x); }, v.data);
    }

    // Enums travel as their unsigned number, so renumbering an enumerator changes the wire format.
    template <class E>
    requires std::is_enum_v<E>
    void Put(E v) { pk.pack_uint32(static_cast<uint32_t>(v)); }

    void Put(const PropertyTable& table) {
        pk.pack_map(static_cast<uint32_t>(table.size()));
        for (const auto& [key, value] : table) {
            Put(key);
            Put(value);
        }
    }

    template <class T>
    void Put(const std::vector<T>& list) {
        pk.pack_array(static_cast<uint32_t>(list.size()));
        for (const auto& item : list) Put(item);
    }

    template <class T>
    requires kHasFields<T>
    void Put(const T& record) {
        // A nested record is a plain array with no kind in front: two fields give an array of 2,
        // whereas PutMessage gives an array of 3 for the same fields.
        T::Fields(record, [this](const auto&... f) {
            pk.pack_array(static_cast<uint32_t>(sizeof...(f)));
            (Put(f), ...);
        });
    }

    // For callers that write the items themselves; exactly size items must follow, or the reader
    // takes the next bytes for the wrong thing.
    void PutArrayHeader(uint32_t size) { pk.pack_array(size); }

    template <class T>
    void PutMessage(const T& message) {
        T::Fields(message, [this](const auto&... f) {
            pk.pack_array(static_cast<uint32_t>(1 + sizeof...(f)));
            Put(T::kKind);
            (Put(f), ...);
        });
    }

private:
    void PutValue(std::monostate) { pk.pack_nil(); }
    void PutValue(bool v) { Put(v); }
    void PutValue(int32_t v) { Put(v); }
    // A Value must keep its type across the wire. A bare integer is read back as int32_t, so a
    // 64-bit one is wrapped in an extension even when it is small. An int64_t record field needs
    // no such mark, since the reader knows its type, and goes out as a bare integer through Put.
    void PutValue(int64_t v) {
        char raw[8];
        PutU64(raw, static_cast<uint64_t>(v));
        PutExt(ExtLong, raw, 8);
    }
    // The bit pattern is sent, so the value arrives exactly: 1.0f is 0x3f800000 and goes out as 00
    // 00 80 3f.
    void PutValue(float v) {
        char raw[4];
        PutU32(raw, std::bit_cast<uint32_t>(v));
        PutExt(ExtFloat, raw, 4);
    }
    void PutValue(double v) {
        char raw[8];
        PutU64(raw, std::bit_cast<uint64_t>(v));
        PutExt(ExtDouble, raw, 8);
    }
    void PutValue(const std::string& v) { Put(v); }
    void PutValue(const Vec3& v) { Put(v); }
    void PutValue(const Quat& v) { Put(v); }
    void PutValue(const ValueArray& v) { Put(v); }

    void PutFloats(ExtType type, std::initializer_list<float> values) {
        // Room for four floats, the most a caller passes (a quaternion); a vector fills 12 of the
        // 16 bytes.
        char raw[16];
        size_t n = 0;
        for (float f : values) {
            PutU32(raw + n, std::bit_cast<uint32_t>(f));
            n += 4;
        }
        PutExt(type, raw, n);
    }

    void PutExt(ExtType type, const char* raw, size_t size) {
        // The header announces size bytes, so the body has to be exactly that long.
        pk.pack_ext(size, type);
        pk.pack_ext_body(raw, size);
    }

    msgpack::packer<ByteSink> pk;
};

// ---- reading -------------------------------------------------------------

// Every Take checks the wire type before it reads; false means malformed.
bool Take(const msgpack::object& o, bool& out) {
    if (o.type != msgpack::type::BOOLEAN) return false;
    out = o.via.boolean;
    return true;
}

bool Take(const msgpack::object& o, int64_t& out) {
    // Non-negative numbers are unpacked as POSITIVE_INTEGER whatever width the sender used, so
    // this branch sees only values below zero, and the unsigned branch has to refuse what exceeds
    // the int64_t maximum.
    if (o.type == msgpack::type::NEGATIVE_INTEGER) {
        out = o.via.i64;
        return true;
    }
    if (o.type != msgpack::type::POSITIVE_INTEGER || o.via.u64 > uint64_t(std::numeric_limits<int64_t>::max()))
        return false;
    out = static_cast<int64_t>(o.via.u64);
    return true;
}

template <class I>
bool TakeRanged(const msgpack::object& o, I& out) {
    // Reading into 64 bits first lets both bounds be compared without wrapping: for uint32_t a -1
    // is refused instead of becoming 4294967295, and for int32_t 3000000000 is refused.
    int64_t wide = 0;
    if (!Take(o, wide)) return false;
    if (wide < int64_t(std::numeric_limits<I>::min()) || wide > int64_t(std::numeric_limits<I>::max())) return false;
    out = static_cast<I>(wide);
    return true;
}

bool Take(const msgpack::object& o, int32_t& out) { return TakeRanged(o, out); }
bool Take(const msgpack::object& o, uint32_t& out) { return TakeRanged(o, out); }

template <class E>
requires std::is_enum_v<E>
bool Take(const msgpack::object& o, E& out) {
    uint32_t raw = 0;
    if (!Take(o, raw)) return false;
    out = static_cast<E>(raw);
    return true;
}

bool Take(const msgpack::object& o, std::string& out) {
    if (o.type != msgpack::type::STR) return false;
    out.assign(o.via.str.ptr, o.via.str.size);
    return true;
}

bool TakeFloats(const msgpack::object& o, ExtType type, float* out, size_t count) {
    // The size must match exactly: 12 bytes for three floats, 16 for four.
    if (o.type != msgpack::type::EXT || o.via.ext.type() != type || o.via.ext.size != count * 4) return false;
    for (size_t i = 0; i < count; ++i) {
        out[i] = std::bit_cast<float>(GetU32(o.via.ext.data() + 4 * i));
        // One NaN or infinite component refuses the whole vector or quaternion, and with it the
        // message.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

bool Take(const msgpack::object& o, Vec3& out) {
    float f[3];
    if (!TakeFloats(o, ExtVector3, f, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool Take(const msgpack::object& o, Quat& out) {
    float f[4];
    if (!TakeFloats(o, ExtQuaternion, f, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// Declared ahead because the readers call each other: a Value may hold an array of Values, and a
// list may hold records that hold lists.
bool Take(const msgpack::object& o, Value& out);
template <class T>
requires kHasFields<T>
bool Take(const msgpack::object& o, T& record);

template <class T>
bool Take(const msgpack::object& o, std::vector<T>& out) {
    if (o.type != msgpack::type::ARRAY) return false;
    out.clear();
    // On failure the list stays partly filled, so a caller must drop it; DecodeKind does so by
    // returning nothing.
    out.resize(o.via.array.size);
    for (uint32_t i = 0; i < o.via.array.size; ++i)
        if (!Take(o.via.array.ptr[i], out[i])) return false;
    return true;
}

bool Take(const msgpack::object& o, PropertyTable& out) {
    if (o.type != msgpack::type::MAP) return false;
    out.clear();
    for (uint32_t i = 0; i < o.via.map.size; ++i) {
        std::string key;
        Value value;
        if (!Take(o.via.map.ptr[i].key, key) || !Take(o.via.map.ptr[i].val, value)) return false;
        // If a key appears twice, the later entry replaces the earlier one.
        out[std::move(key)] = std::move(value);
    }
    return true;
}

bool TakeExtValue(const msgpack::object& o, Value& out) {
    const auto& ext = o.via.ext;
    // The type code decides which Value alternative comes out, and the body size has to fit it. An
    // unknown code fails the message instead of being skipped.
    switch (ext.type()) {
        case ExtLong:
            if (ext.size != 8) return false;
            out = Value(static_cast<int64_t>(GetU64(ext.data())));
            return true;
        case ExtFloat:
            if (ext.size != 4) return false;
            out = Value(std::bit_cast<float>(GetU32(ext.data())));
            return true;
        case ExtDouble:
            if (ext.size != 8) return false;
            out = Value(std::bit_cast<double>(GetU64(ext.data())));
            return true;
        case ExtVector3: {
            Vec3 v;
            if (!Take(o, v)) return false;
            out = Value(v);
            return true;
        }
        case ExtQuaternion: {
            Quat q;
            if (!Take(o, q)) return false;
            out = Value(q);
            return true;
        }
        default:
            return false;
    }
}

bool Take(const msgpack::object& o, Value& out) {
    switch (o.type) {
        case msgpack::type::NIL:
            out = Value();
            return true;
        case msgpack::type::BOOLEAN:
            out = Value(o.via.boolean);
            return true;
        case msgpack::type::POSITIVE_INTEGER:
        // Only the int32_t range is accepted here. A larger number has to come as ExtLong, so a
        // bare 3000000000 is malformed.
        case msgpack::type::NEGATIVE_INTEGER: {
            int32_t v = 0;
            if (!Take(o, v)) return false;
            out = Value(v);
            return true;
        }
        case msgpack::type::STR:
            out = Value(std::string(o.via.str.ptr, o.via.str.size));
            return true;
        case msgpack::type::EXT:
            return TakeExtValue(o, out);
        case msgpack::type::ARRAY: {
            ValueArray items;
            if (!Take(o, items)) return false;
            out = Value(std::move(items));
            return true;
        }
        // Maps, binary data and native MessagePack floats end up here. Writer never produces them
        // for a Value, since it sends floats and doubles as extensions.
        default:
            return false;
    }
}

// Reads the fields of a record from the array items [first, size).
template <class T>
bool TakeFields(const msgpack::object& o, size_t first, T& record) {
    if (o.type != msgpack::type::ARRAY) return false;
    bool ok = true;
    T::Fields(record, [&](auto&... f) {
        // The count must match exactly. For a message first is 1, because item 0 is the kind, so
        // two fields need an array of 3; an array with an extra or missing item fails before any
        // field is read.
        if (o.via.array.size != first + sizeof...(f)) {
            ok = false;
            return;
        }
        // The fold runs left to right, which pairs each field with its item, and once ok is false
        // the short circuit stops further reads.
        size_t i = first;
        ((ok = ok && Take(o.via.array.ptr[i++], f)), ...);
    });
    return ok;
}

template <class T>
requires kHasFields<T>
bool Take(const msgpack::object& o, T& record) { return TakeFields(o, 0, record); }

// Tries the alternatives of Message one after another, starting at index 0, until a kKind equals
// the received number. The recursion ends past the last alternative, so an unknown kind gives
// nullopt, just as bad fields do.
template <size_t I = 0>
std::optional<Message> DecodeKind(uint32_t kind, const msgpack::object& root) {
    if constexpr (I == std::variant_size_v<Message>) {
        return std::nullopt;
    } else {
        using T = std::variant_alternative_t<I, Message>;
        if (kind != static_cast<uint32_t>(T::kKind)) return DecodeKind<I + 1>(kind, root);
        T message;
        if (!TakeFields(root, 1, message)) return std::nullopt;
        return Message(std::move(message));
    }
}

bool LimitDepth(const msgpack::object& o, size_t depth) {
    // The root counts as depth 0, so ten arrays inside each other may hold a plain value at depth
    // 10, while an eleventh array's items would be at depth 11 and fail. This also bounds the
    // recursion of the Take functions.
    if (depth > kMaxDepth) return false;
    if (o.type == msgpack::type::ARRAY) {
        for (uint32_t i = 0; i < o.via.array.size; ++i)
            if (!LimitDepth(o.via.array.ptr[i], depth + 1)) return false;
    } else if (o.type == msgpack::type::MAP) {
        for (uint32_t i = 0; i < o.via.map.size; ++i)
            if (!LimitDepth(o.via.map.ptr[i].val, depth + 1)) return false;
    }
    return true;
}

// Bytes of the MessagePack integer that starts with `lead`; 0 if it is none.
size_t IntegerBytes(uint8_t lead) {
    // Numbers from 0 to 127 and from -32 to -1 are stored in the lead byte itself. The other forms
    // are the lead byte plus 1, 2, 4 or 8 bytes of number.
    if (lead <= 0x7f || lead >= 0xe0) return 1;
    switch (lead) {
        case 0xcc:
        case 0xd0:
            return 2;
        case 0xcd:
        case 0xd1:
            return 3;
        case 0xce:
        case 0xd2:
            return 5;
        case 0xcf:
        case 0xd3:
            return 9;
        default:
            return 0;
    }
}

// Bytes of the header of a MessagePack array of three items at `data`; 0 if it is none.
size_t TripleHeaderBytes(const uint8_t* data, size_t size) {
    // MessagePack can give the count 3 in the lead byte, in 16 bits or in 32 bits, the latter two
    // big-endian. The caller has made sure that there is at least one byte.
    if (data[0] == 0x93) return 1;
    if (size >= 3 && data[0] == 0xdc && data[1] == 0 && data[2] == 3) return 3;
    if (size >= 5 && data[0] == 0xdd && data[1] == 0 && data[2] == 0 && data[3] == 0 && data[4] == 3) return 5;
    return 0;
}

// Where the values of a StreamOut `[kind, viewId, values]` start; 0 if the bytes have another shape.
size_t StreamValuesOffset(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Steps over the header, then over the two integers kind and viewId. With the short header, a
    // one-byte kind and viewId 300 (cd 01 2c), the offset goes 1, 2, 5. A valid offset is at least
    // 1, which leaves 0 free to mean failure and to end the loop.
    size_t at = TripleHeaderBytes(data, size);
    for (int field = 0; field < 2 && at != 0; ++field) {
        const size_t width = at < size ? IntegerBytes(data[at]) : 0;
        at = width == 0 ? 0 : at + width;
    }
    // An offset at or past the end means that the integers were cut short or no values follow.
    return at < size ? at : 0;
}

struct ZoneClearer {
    msgpack::zone& zone;
    ~ZoneClearer() { zone.clear(); }
};

// Lets Decode store the reason and return in one statement; error may be null when the caller does
// not want it.
std::optional<Message> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

// Most messages are a few dozen bytes: one small allocation, no copy.
template <class T>
Bytes Encode(const T& message) {
    Bytes bytes;
    // The starting size is only a guess; a longer message makes the sink grow.
    ByteSink sink(bytes, kTypicalMessageBytes);
    Writer(sink).PutMessage(message);
    sink.Finish();
    return bytes;
}

// The header is written as Encode writes a StreamIn's; the values follow as they came.
Bytes EncodeStreamRelay(const uint8_t* streamOut, size_t size, int32_t viewId, int64_t serverTimeMs) {
    const size_t valuesAt = StreamValuesOffset(streamOut, size);
    // Empty bytes tell the caller that the input did not have the shape of a StreamOut.
    if (valuesAt == 0) return {};
    // This header is built by hand, so the count and the three Puts below must follow any change
    // to StreamIn's fields.
    constexpr uint32_t kStreamInItems = 4;  // kind, viewId, serverTimeMs, values
    // One byte of array header, up to 5 for the kind, 5 for viewId and 9 for the 64-bit time, 20
    // in all. Added to the values' length it is an upper bound, so the sink does not have to grow.
    constexpr size_t kLongestHeader = 1 + 5 + 5 + 9;
    Bytes bytes;
    ByteSink sink(bytes, kLongestHeader + size - valuesAt);
    Writer writer(sink);
    writer.PutArrayHeader(kStreamInItems);
    writer.Put(StreamIn::kKind);
    writer.Put(viewId);
    writer.Put(serverTimeMs);
    // The packer writes through to the sink without a buffer of its own, so these bytes land
    // directly behind the header.
    sink.write(reinterpret_cast<const char*>(streamOut + valuesAt), size - valuesAt);
    sink.Finish();
    return bytes;
}

Bytes EncodeMessage(const Message& message) {
    return std::visit([](const auto& m) { return Encode(m); }, message);
}

MsgKind KindOf(const Message& message) {
    return std::visit([](const auto& m) { return std::decay_t<decltype(m)>::kKind; }, message);
}

std::optional<Message> Decode(const uint8_t* data, size_t size, std::string* error) {
    if (size == 0 || size > kMaxMessageBytes) return Fail(error, "bad size");
    // The decoded tree lives in one zone per thread, emptied after each
    // message (it keeps its first chunk), instead of a fresh 8 KiB zone per message.
    thread_local msgpack::zone zone;
    // Clears the zone on every way out, early failures included. The returned Message holds
    // copies, so nothing in it points into the zone.
    const ZoneClearer clearer{zone};
    msgpack::object root;
    try {
        size_t offset = 0;
        bool referenced = false;
        // Limits for arrays, maps, strings, binary data, extensions and depth, in that order.
        // Going over one throws, as truncated input does, and both are reported through the catch
        // below.
        const msgpack::unpack_limit limit(kMaxArray, kMaxMap, kMaxMessageBytes, 0, 64, kMaxDepth);
        root = msgpack::unpack(zone, reinterpret_cast<const char*>(data), size, offset, referenced, nullptr, nullptr,
                               limit);
        // Unpacking stops after one complete object, so a second object or stray bytes behind it
        // have to be refused here.
        if (offset != size) return Fail(error, "trailing bytes");
    } catch (const std::exception&) {
        return Fail(error, "not MessagePack");
    }
    if (!LimitDepth(root, 0)) return Fail(error, "too deep");
    if (root.type != msgpack::type::ARRAY || root.via.array.size == 0) return Fail(error, "not a message array");
    uint32_t kind = 0;
    // The kind is read before the fields because it selects the type that they are read into.
    if (!Take(root.via.array.ptr[0], kind)) return Fail(error, "bad kind");
    std::optional<Message> message = DecodeKind(kind, root);
    if (!message) return Fail(error, "bad fields");
    return message;
}

// One encoder per message of the Message variant.
static_assert(std::variant_size_v<Message> == 33, "list every new message here");
// Encode is a template defined in this source file, so these instantiations are what other files
// link against.
template Bytes Encode(const Hello&);
template Bytes Encode(const Welcome&);
template Bytes Encode(const Rejected&);
template Bytes Encode(const TimeRequest&);
template Bytes Encode(const TimeReply&);
template Bytes Encode(const JoinLobby&);
template Bytes Encode(const LobbyJoined&);
template Bytes Encode(const RoomList&);
template Bytes Encode(const CreateRoom&);
template Bytes Encode(const JoinRoom&);
template Bytes Encode(const JoinRandom&);
template Bytes Encode(const LeaveRoom&);
template Bytes Encode(const OpFailed&);
template Bytes Encode(const JoinedRoom&);
template Bytes Encode(const LeftRoom&);
template Bytes Encode(const PlayerJoined&);
template Bytes Encode(const PlayerLeft&);
template Bytes Encode(const MasterChanged&);
template Bytes Encode(const SetRoomProps&);
template Bytes Encode(const RoomPropsChanged&);
template Bytes Encode(const SetPlayerProps&);
template Bytes Encode(const PlayerPropsChanged&);
template Bytes Encode(const CloseRoom&);
template Bytes Encode(const RpcCall&);
template Bytes Encode(const RpcEvent&);
template Bytes Encode(const Instantiate&);
template Bytes Encode(const Instantiated&);
template Bytes Encode(const Destroy&);
template Bytes Encode(const Destroyed&);
template Bytes Encode(const StreamOut&);
template Bytes Encode(const StreamIn&);
template Bytes Encode(const Redirect&);
template Bytes Encode(const EnterRoom&);

}  // namespace engine::net
