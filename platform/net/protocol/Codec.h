#pragma once
// MessagePack encoding of the messages of Messages.h. Typed values keep their
// type on the wire: int is a MessagePack integer, while long, float, double,
// vector3 and quaternion are extension types (MessagePack itself would turn an
// integral float into an integer). Decoding trusts nothing: sizes, nesting
// depth, types and trailing bytes are all checked, and a failure is a nullopt
// with the reason, never an exception.

#include "platform/net/protocol/Messages.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::net {

using Bytes = std::vector<uint8_t>;

/// Largest message either side accepts, in bytes.
inline constexpr size_t kMaxMessageBytes = 16 * 1024;

/// The wire form of one message.
template <class T>
Bytes Encode(const T& message);
Bytes EncodeMessage(const Message& message);

/// The StreamIn that relays a StreamOut: `streamOut` is the wire form of a
/// message Decode read as a StreamOut. Its values are copied as they came
/// instead of encoded again, so the result decodes as
/// Encode(StreamIn{viewId, serverTimeMs, values}) does, and is byte for byte
/// that when the values were written by this codec. Empty if the bytes are
/// not a StreamOut's.
Bytes EncodeStreamRelay(const uint8_t* streamOut, size_t size, int32_t viewId, int64_t serverTimeMs);

/// The message in `data`, or nullopt with `error` (if given) saying why.
std::optional<Message> Decode(const uint8_t* data, size_t size, std::string* error = nullptr);

/// The kind of a decoded message.
MsgKind KindOf(const Message& message);

}  // namespace engine::net
