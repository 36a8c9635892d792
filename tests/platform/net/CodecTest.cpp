/*
 * Checks that messages survive Encode and Decode with their types intact, that a stream relayed
 * from its bytes equals a newly encoded one, and that malformed bytes are refused with an error
 * text and no exception. On the wire a message is a MessagePack array holding its kind and then
 * its fields. RoundTrip sends single values inside an RpcCall, while Pack writes arrays by hand
 * for forms and faults that Encode is not used for here.
 */
#include "platform/net/protocol/Codec.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cmath>
#include <limits>

namespace engine::net {
namespace {

// The 7 and "m" are filler. A failed decode is recorded with EXPECT and returns an empty Value,
// because ASSERT needs a function returning void.
Value RoundTrip(const Value& value) {
    const Bytes bytes = Encode(RpcCall{7, "m", {value}});
    const auto message = Decode(bytes.data(), bytes.size());
    EXPECT_TRUE(message);
    if (!message) return {};
    return std::get<RpcCall>(*message).args.at(0);
}

TEST(CodecTest, ValuesKeepTheirExactType) {
    // Several cases hold the same number in different types, such as 2.0f and 2.0. int64_t(5)
    // would fit 32 bits but must not come back as an int32_t.
    const Value cases[] = {
        Value(),
        Value(true),
        Value(int32_t(-5)),
        Value(int32_t(std::numeric_limits<int32_t>::max())),
        Value(int64_t(5)),
        Value(int64_t(-1) << 40),
        Value(2.0f),
        Value(-0.0f),
        Value(2.0),
        Value(0.1),
        Value(""),
        Value("Ann"),
        Value(Vec3{1, -2, 0.5f}),
        Value(Quat{0, 0.7071f, 0, 0.7071f}),
        Value(ValueArray{}),
        Value(ValueArray{Value(1), Value(ValueArray{Value("x"), Value(1.5f)})}),
    };
    for (const Value& v : cases) {
        const Value back = RoundTrip(v);
        EXPECT_EQ(back.GetType(), v.GetType()) << v.ToString();
        EXPECT_EQ(back, v) << v.ToString();
    }
    // integral floats and negative zero are where a plain MessagePack float would turn into an integer
    EXPECT_TRUE(std::signbit(*RoundTrip(Value(-0.0f)).Get<float>()));
}

TEST(CodecTest, WholeMessagesRoundTrip) {
    JoinedRoom joined;
    joined.name = "r1";
    joined.created = true;
    joined.localActorNumber = 2;
    joined.masterActorNumber = 1;
    joined.options.customProperties = {{"MapId", "forest"}, {"Level", 3}};
    joined.options.lobbyKeys = {"MapId"};
    // The second player has no properties and is inactive, the opposite of the first on both
    // counts, so swapped or shared entries would show.
    joined.players = {{1, "u1", {{"Ready", false}}, false}, {2, "u2", {}, true}};
    const Bytes bytes = Encode(joined);
    const auto message = Decode(bytes.data(), bytes.size());
    ASSERT_TRUE(message);
    const auto& back = std::get<JoinedRoom>(*message);
    EXPECT_EQ(back.options.customProperties, joined.options.customProperties);
    EXPECT_EQ(back.options.lobbyKeys, joined.options.lobbyKeys);
    ASSERT_EQ(back.players.size(), 2u);
    EXPECT_EQ(back.players[1].userId, "u2");
    EXPECT_TRUE(back.players[1].isInactive);
    EXPECT_EQ(KindOf(*message), MsgKind::JoinedRoom);
}

// The result is copied out because the buffer ends with the function.
Bytes Pack(const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& write) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    write(pk);
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}

// The server relays a stream's values as they came: the relayed message must
// be the one it would encode itself, whatever form the sender gave the
// integers before the values, and nothing from bytes of another shape.
TEST(CodecTest, AStreamIsRelayedAsTheServerWouldEncodeIt) {
    using P = msgpack::packer<msgpack::sbuffer>;
    const ValueArray car = {Vec3{1, 2, 3},           Quat{0, 0, 0, 1}, Value(0.5f),
                            Value(int64_t(1) << 40), Value("x"),       Value(ValueArray{Value(true), Value()})};
    // The empty list checks a relay that has no values to copy.
    for (const ValueArray& values : {car, ValueArray{}}) {
        // In MessagePack's shortest forms these ids take one, three, one and five bytes, so the
        // values begin at different offsets.
        for (const int32_t viewId : {1, 300, -7, 1 << 30}) {
            const Bytes out = Encode(StreamOut{viewId, values});
            EXPECT_EQ(EncodeStreamRelay(out.data(), out.size(), viewId, 123456789012),
                      Encode(StreamIn{viewId, 123456789012, values}))
                << viewId;
        }
    }
    // wide forms of the array header, the kind and the view id
    const Bytes wide = Pack([&](P& p) {
        p.pack_array(3);
        p.pack_uint64(uint64_t(MsgKind::StreamOut));
        p.pack_int64(42);
        p.pack_array(1).pack_int(5);
    });
    // 0xdc starts an array with a two-byte count, here 3. It replaces the one-byte header of wide,
    // so copying begins at the second byte.
    Bytes wideHeader = {0xdc, 0x00, 0x03};
    wideHeader.insert(wideHeader.end(), wide.begin() + 1, wide.end());
    for (const Bytes& form : {wide, wideHeader}) {
        ASSERT_TRUE(Decode(form.data(), form.size()));
        EXPECT_EQ(EncodeStreamRelay(form.data(), form.size(), 42, 9), Encode(StreamIn{42, 9, {Value(5)}}));
    }
    const Bytes other = Encode(Destroy{3});
    const Bytes cut(wide.begin(), wide.begin() + 3);
    // Another message kind, a message broken off early and no bytes at all each give an empty
    // result, which is how the relay reports a refusal.
    for (const Bytes& bytes : {other, cut, Bytes{}})
        EXPECT_TRUE(EncodeStreamRelay(bytes.data(), bytes.size(), 1, 1).empty());
}

TEST(CodecTest, RejectsMalformedInputWithoutThrowing) {
    using P = msgpack::packer<msgpack::sbuffer>;
    Bytes valid = Encode(Destroy{3});
    Bytes trailing = valid;
    // 0xc0 is a complete nil value, so the only fault is that something follows the message.
    trailing.push_back(0xc0);
    Bytes truncated(valid.begin(), valid.end() - 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three 4-byte floats fill the 12-byte body of the position extension.
    char nanVec[12];
    std::memcpy(nanVec, &nan, 4);
    std::memcpy(nanVec + 4, &nan, 4);
    std::memcpy(nanVec + 8, &nan, 4);

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Destroy has one integer field, so its array has two elements: one is a missing field and
    // three an extra one. 1LL << 40 does not fit 32 bits. The huge array declares 4294967295
    // elements and supplies none, and the oversized input is one byte over kMaxMessageBytes.
    const Case cases[] = {
        {"empty", {}},
        {"not MessagePack", {0xc1}},
        {"trailing bytes", trailing},
        {"truncated", truncated},
        {"not an array", Pack([](P& p) { p.pack_int(3); })},
        {"unknown kind", Pack([](P& p) { p.pack_array(1).pack_int(200); })},
        {"missing field", Pack([](P& p) { p.pack_array(1).pack_int(int(MsgKind::Destroy)); })},
        {"extra field", Pack([](P& p) { p.pack_array(3).pack_int(int(MsgKind::Destroy)).pack_int(1).pack_int(2); })},
        {"wrong field type",
         Pack([](P& p) { p.pack_array(2).pack_int(int(MsgKind::Destroy)).pack_str(1).pack_str_body("x", 1); })},
        {"int field out of range",
         Pack([](P& p) { p.pack_array(2).pack_int(int(MsgKind::Destroy)).pack_int64(1LL << 40); })},
        {"NaN position", Pack([&](P& p) {
             // The five elements are all present, so that the message fails on the NaN and not on
             // its shape.
             p.pack_array(5).pack_int(int(MsgKind::Instantiate)).pack_str(1).pack_str_body("c", 1);
             p.pack_ext(12, 2).pack_ext_body(nanVec, 12);
             p.pack_ext(16, 3).pack_ext_body("0123456789abcdef", 16);
             p.pack_array(0);
         })},
        {"unknown extension", Pack([](P& p) {
             // The call is well formed apart from extension type 99; positions and rotations use 2
             // and 3.
             p.pack_array(4).pack_int(int(MsgKind::RpcCall)).pack_int(0).pack_str(1).pack_str_body("m", 1);
             p.pack_array(1).pack_ext(1, 99).pack_ext_body("x", 1);
         })},
        {"nested too deep", Pack([](P& p) {
             p.pack_array(4).pack_int(int(MsgKind::RpcCall)).pack_int(0).pack_str(1).pack_str_body("m", 1);
             // Forty arrays of one element, closed by a nil, make complete MessagePack, which
             // leaves the depth as the fault.
             for (int i = 0; i < 40; ++i) p.pack_array(1);
             p.pack_nil();
         })},
        {"huge declared array", {0xdd, 0xff, 0xff, 0xff, 0xff}},
        {"oversized", Bytes(kMaxMessageBytes + 1, 0xc0)},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that the text from one case cannot satisfy the check of the
        // next.
        std::string error;
        EXPECT_FALSE(Decode(c.bytes.data(), c.bytes.size(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
}  // namespace engine::net
