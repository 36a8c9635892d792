/*
 * Checks how records are written as JSON and read back through Write, Read and TryRead. Each
 * record lists its keys and members in one Fields template that serves both directions, so the
 * order of its calls is also the order of the keys in the output. Filled and kFilledCompact are
 * the same data as a record and as exact text, and are compared both ways. Bad texts go through
 * ExpectRefused, which looks for a fragment of the error message; many fragments include a byte
 * offset, so the tests fix where reading stops as well as why.
 */
#include "platform/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::json {
namespace {

// The values have a gap so that a number can be told from a position: C is the third name but is
// written as 7. Names are not accepted when reading.
enum class Kind { A = 0, B = 1, C = 7 };

struct Inner {
    // A default that is not empty tells a freshly built Inner from a blanked one, for example
    // after a null list element or an absent key.
    std::string label = "fresh";
    int count = 0;
    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("count", count);
    }
};

struct Outer {
    bool flag = false;
    // This is a character type in C++, yet it has to be written and read as a number, such as
    // -128.
    std::int8_t small = 0;
    std::uint32_t big = 0;
    std::int64_t wide = 0;
    Kind kind = Kind::A;
    // A default other than zero shows that an absent key leaves the member alone.
    float ratio = 0.2f;
    double precise = 0;
    std::string text;
    glm::vec3 colour{0.0f};
    Inner inner;
    std::optional<Inner> maybe;
    std::vector<Inner> list;
    std::vector<std::string> names;
    int hooks = 0;  // not stored: counts OnAfterDeserialize calls

    template <class V>
    void Fields(V& v) {
        // Swapping two of these calls changes the written text and breaks the comparison with
        // kFilledCompact.
        v("flag", flag);
        v("small", small);
        v("big", big);
        v("wide", wide);
        v("kind", kind);
        v("ratio", ratio);
        v("precise", precise);
        v("text", text);
        v("colour", colour);
        v("inner", inner);
        v("maybe", maybe);
        v("list", list);
        v("names", names);
    }
    // Expected once per Read of the record, even if some of its keys occur twice.
    void OnAfterDeserialize() { ++hooks; }
};

// Holds the shapes that matter for indenting: an empty array, a filled one and a nested object.
struct Small {
    std::vector<int> none;
    std::vector<int> two{1, 2};
    Inner inner;
    template <class V>
    void Fields(V& v) {
        v("none", none);
        v("two", two);
        v("inner", inner);
    }
};

struct Floats {
    // Picked for trouble when printing: 0.2f has no exact binary form, 1.0f and 100000.0f could
    // pass for integers, -0.0f has a sign to lose, 1.17549435e-38f is the smallest normal float,
    // and NaN and infinity have no JSON form.
    std::vector<float> f{0.2f, 1.0f, 100000.0f, -0.0f, 1.17549435e-38f, NAN, INFINITY};
    std::vector<double> d{0.1, 2.0, 1e300};
    template <class V>
    void Fields(V& v) {
        v("f", f);
        v("d", d);
    }
};

// With this record the text begins {"s":" so the first character of the string is at offset 6,
// which is the base for the offsets expected below.
struct Text {
    std::string s;
    template <class V>
    void Fields(V& v) {
        v("s", s);
    }
};

Outer Filled() {
    Outer o;
    o.flag = true;
    // The integers sit near the ends of their types: -128 is the lowest 8-bit value, and
    // 4000000000 does not fit a signed 32-bit integer.
    o.small = -128;
    o.big = 4000000000u;
    o.wide = -9000000000000000000;
    o.kind = Kind::C;
    o.ratio = 1.0f;
    o.precise = 0.1;
    // Mixes characters that need an escape with two that stay as they are, the slash and the é.
    // The slash also ends the \x01 escape, which would otherwise take in any hex digit after it.
    o.text = "a\"b\\c\n\t\x01/é";
    o.colour = {0.5f, 1e-5f, 3e20f};
    o.inner.count = 3;
    // The maybe member is left empty, yet it is written as a default Inner and not as null, as the
    // expected text shows.
    o.list = {Inner{"x", 1}, Inner{}};
    o.names = {"", "n"};
    return o;
}

const char* const kFilledCompact =
    R"({"flag":true,"small":-128,"big":4000000000,"wide":-9000000000000000000,"kind":7,"ratio":1.0,)"
    R"("precise":0.1,"text":"a\"b\\c\n\t\u0001/é","colour":{"x":0.5,"y":1e-05,"z":3e+20},)"
    R"("inner":{"label":"fresh","count":3},"maybe":{"label":"fresh","count":0},)"
    R"("list":[{"label":"x","count":1},{"label":"fresh","count":0}],"names":["","n"]})";

// Each text is refused, as a Record, with an error naming its message.
template <class Record = Outer, class Cases>
void ExpectRefused(const Cases& cases) {
    for (const auto& [text, message] : cases) {
        // A new record for each case keeps fields read before an error out of the next case.
        Record record;
        try {
            Read(text, record);
            // The text is cut to 60 characters because one case is over 200000 characters long.
            ADD_FAILURE() << "accepted: " << text.substr(0, 60);
        } catch (const JsonError& e) {
            // Another exception type is not caught here and fails the test, so JsonError is the
            // one way a refusal may surface.
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos)
                << text.substr(0, 60) << " -> " << e.what();
        }
    }
}

TEST(JsonRecordTest, WritesEveryKindOfFieldInDeclarationOrder) { EXPECT_EQ(Write(Filled()), kFilledCompact); }

TEST(JsonRecordTest, WrittenTextReadsBackToTheSameText) {
    Outer read;
    Read(kFilledCompact, read);
    // Outer has no equality operator, so records are compared through the text they write.
    EXPECT_EQ(Write(read), kFilledCompact);
    EXPECT_EQ(read.hooks, 1);
    // The empty optional went out as a default object, so it comes back holding a value. The text
    // stays the same although the record does not.
    EXPECT_TRUE(read.maybe.has_value());
    EXPECT_EQ(read.text, Filled().text);

    Outer fromIndented;
    Read(Write(Filled(), true), fromIndented);
    EXPECT_EQ(Write(fromIndented), kFilledCompact);
}

TEST(JsonRecordTest, IndentedFormUsesFourSpacesAndKeepsEmptyContainersShort) {
    Small small;
    // The empty array stays on one line as [], while filled containers put each item on its own
    // line, one level deeper.
    EXPECT_EQ(Write(small, true),
              "{\n    \"none\": [],\n    \"two\": [\n        1,\n        2\n    ],\n"
              "    \"inner\": {\n        \"label\": \"fresh\",\n        \"count\": 0\n    }\n}");
}

TEST(JsonRecordTest, AbsentKeysKeepFreshValuesUnknownKeysAndNullsAreIgnored) {
    Outer read;
    // The outer "count" is a key of Inner and not of Outer, so it is skipped and must not reach
    // inner.count, which ends as 2. A null leaves text at its default, and colour keeps 0 for the
    // x and z that are not given.
    Read(R"( { "extra": {"deep": [1, {"x": null}, "s\u0041"]}, "text": null, "count": 5,
              "inner": {"count": 2, "more": true}, "colour": {"y": 2} } )",
         read);
    EXPECT_EQ(read.ratio, 0.2f);
    EXPECT_EQ(read.text, "");
    EXPECT_EQ(read.inner.label, "fresh");
    EXPECT_EQ(read.inner.count, 2);
    EXPECT_EQ(read.colour, glm::vec3(0, 2, 0));
    EXPECT_FALSE(read.maybe.has_value());
}

TEST(JsonRecordTest, NumbersFollowTheFieldType) {
    Outer read;
    // -1.0e2 equals -100 and so fits an integer field; it is the value that counts, not the
    // spelling. 4294967295 and -9223372036854775808 are the last values their fields can hold, and
    // ratio accepts a number without a fraction.
    Read(R"({"small":-1.0e2,"big":4294967295,"ratio":3,"precise":-2.5E-3,"wide":-9223372036854775808})", read);
    EXPECT_EQ(read.small, -100);  // a whole number with a fraction part is still an integer
    EXPECT_EQ(read.big, 4294967295u);
    EXPECT_EQ(read.ratio, 3.0f);
    EXPECT_DOUBLE_EQ(read.precise, -0.0025);
    EXPECT_EQ(read.wide, INT64_MIN);

    // Numbers too small for a double are still JSON numbers: they read as (signed) zero rather
    // than failing the whole record.
    const std::pair<std::string, double> tiny[] = {
        {R"({"precise":1e-400})", 0.0},
        {R"({"precise":-12.5e-99999999999999999999})", -0.0},
        {R"({"precise":0.)" + std::string(400, '0') + R"(1})", 0.0},
        {R"({"precise":123e-500,"ratio":-0.5e-330})", 0.0},
    };
    for (const auto& [text, value] : tiny) {
        Outer small;
        // Starting from 7 shows that the zero was read from the text and is not the default.
        small.precise = 7.0;
        Read(text, small);
        EXPECT_EQ(small.precise, value) << text;
        // -0.0 == 0.0 holds, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(small.precise), std::signbit(value)) << text;
    }
}

TEST(JsonRecordTest, FloatsAreWrittenShortAndAlwaysAsFloats) {
    // Floats use the shortest digits that read back as the same float: 0.2 and not 0.20000000298,
    // the value widened to double. Whole values keep a .0, and NaN and infinity come out as 0.0.
    EXPECT_EQ(Write(Floats()), R"({"f":[0.2,1.0,100000.0,-0.0,1.1754944e-38,0.0,0.0],"d":[0.1,2.0,1e+300]})");
}

TEST(JsonRecordTest, StringsDecodeEscapesAndWriteInvalidUtf8AsReplacement) {
    Text text;
    Read(R"({"s":"\u00e9\u20AC\ud83d\ude00\/\b\f\r"})", text);
    EXPECT_EQ(text.s, "é€😀/\b\f\r");

    text.s = std::string("ok\xff\xc3") + "é" + "\xed\xa0\x80";  // stray byte, cut sequence, surrogate
    std::string written = Write(text);
    // There is one replacement, EF BF BD, per bad byte and not per bad sequence: one each for ff
    // and c3, then three for the surrogate's three bytes. The valid é between them is kept.
    EXPECT_EQ(written, "{\"s\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    Text back;
    EXPECT_NO_THROW(Read(written, back));
}

TEST(JsonRecordTest, BadTextRaisesJsonErrorNamingTheProblem) {
    // The range cases lie just past a limit: 128 for 8 bits, -1 for unsigned, 9223372036854775808
    // for 64 bits. 1e39 fits a double but not a float, whose largest value is about 3.4e38. In 01
    // the number ends after the 0, so the 1 stands where '}' was due.
    const std::pair<std::string, const char*> cases[] = {
        {"", "JSON syntax: unexpected end of text"},
        {R"({"list":[)", "JSON syntax: unexpected end of text"},
        {"[]", "expected object, found array"},
        {R"({"flag":true)", "expected '}'"},
        {R"({"flag":true} x)", "after the value"},
        {R"({"flag":tru})", "true or false"},
        {R"({"flag":1})", "\"flag\": expected boolean, found number"},
        {R"({"small":128})", "\"small\": expected integer in range"},
        {R"({"big":-1})", "\"big\": expected integer in range"},
        {R"({"wide":9223372036854775808})", "\"wide\": expected integer in range"},
        {R"({"small":1.5})", "\"small\": expected integer, found number"},
        {R"({"kind":"B"})", "\"kind\": expected integer, found string"},
        {R"({"ratio":1e39})", "\"ratio\": expected number in range"},
        {R"({"precise":1e400})", "\"precise\": expected number in range"},
        {R"({"ratio":"1"})", "\"ratio\": expected number, found string"},
        {R"({"text":5})", "\"text\": expected string, found number"},
        {R"({"inner":[]})", "\"inner\": expected object, found array"},
        {R"({"list":{}})", "\"list\": expected array, found object"},
        {R"({"names":[1]})", "\"names\": expected string, found number"},
        {R"({"small":01})", "expected '}'"},
        {R"({"small":-})", "bad number"},
        {R"({"small":.5})", "JSON syntax: unexpected invalid text"},
        {R"({"text":"a\qb"})", "bad escape"},
        {R"({"text":"\ud800"})", "lone high surrogate"},
        {R"({"text":"\udc00"})", "lone low surrogate"},
        {R"({"text":"\u12"})", "bad \\u escape"},
        {"{\"text\":\"a\nb\"}", "control character"},
        {R"({"text":"open)", "unterminated string"},
        {R"({flag:true})", "expected a key"},
        {"{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "nested too deeply"},
    };
    // The last case opens 100000 arrays; the depth limit has to end it with an error before the
    // nesting can exhaust the stack.
    ExpectRefused(cases);
}

TEST(JsonRecordTest, TryReadLeavesTheRecordAloneOnError) {
    Outer record = Filled();
    std::string error;
    // "flag" is valid and comes before the bad "small", so a reader that filled the record
    // directly would already have cleared it. It must still be true afterwards.
    EXPECT_FALSE(TryRead(R"({"flag":false,"small":"x"})", record, &error));
    EXPECT_TRUE(record.flag);
    EXPECT_NE(error.find("small"), std::string::npos);
    // The error argument may be left out.
    EXPECT_TRUE(TryRead(R"({"flag":false})", record));
    EXPECT_FALSE(record.flag);
}

// The reader is RapidJSON's; the tests below pin what this reader adds to it or keeps the same
// as the reader before it.

TEST(JsonRecordTest, NumbersBeyondTheDoubleRangeAreSkippedOrReadByTheirValue) {
    Outer read;
    // None of these numbers fits a double, but they belong to unknown keys, so they are skipped
    // and the "flag" after them is still read.
    Read(R"({"extra":1e400,"more":[-1e999,{"z":123e100000},0.4e00669999999999999999],"flag":true})", read);
    EXPECT_TRUE(read.flag);

    // Zero with a huge exponent is still zero, also for the integer count, and -0.0e999 keeps its
    // sign.
    Read(R"({"precise":0e400,"ratio":-0.0e999,"list":[{"count":0e500},{"count":2}]})", read);
    EXPECT_EQ(read.precise, 0.0);
    EXPECT_TRUE(std::signbit(read.ratio));
    ASSERT_EQ(read.list.size(), 2u);
    EXPECT_EQ(read.list[0].count, 0);
    EXPECT_EQ(read.list[1].count, 2);

    // The digits alone stand for 1e400, which is too big, but the exponent brings the value to
    // 1e400 * 1e-300 = 1e100. Range is judged on the whole number.
    Read(R"({"x":[[[1e400]]],"precise":1)" + std::string(400, '0') + R"(e-300,"small":5})", read);
    EXPECT_DOUBLE_EQ(read.precise, 1e100);
    EXPECT_EQ(read.small, 5);

    // A number beyond a double is still checked for kind and grammar. In {"x":1e400.5} it covers
    // offsets 5 to 9, so the stray point is reported at 10. With 400 zeros the point is at 406,
    // and the missing digit at 407.
    const std::pair<std::string, const char*> bad[] = {
        {R"({"small":1e400})", "\"small\": expected number in range"},
        {R"({"list":[{"count":-1e400}]})", "\"count\": expected number in range"},
        {R"({"text":1e400})", "\"text\": expected string, found number"},
        {"[1e400]", "expected object, found array"},
        {R"({"x":1e400.5})", "JSON syntax: expected '}' at offset 10"},
        {R"({"x":[1e400 1]})", "JSON syntax: expected ']' at offset 12"},
        {R"({"x":1)" + std::string(400, '0') + ".}", "JSON syntax: bad number at offset 407"},
        {R"({"x":1)" + std::string(400, '0') + "e+}", "JSON syntax: bad number at offset 408"},
    };
    ExpectRefused(bad);
}

TEST(JsonRecordTest, NumbersBeyondTheDoubleRangeDeepInsideSkippedValues) {
    std::string text = R"({"x":)" + std::string(250, '[');
    // Adds 40 numbers beyond the double range, half of them one array deeper, to a value that is
    // skipped as a whole.
    for (int i = 0; i < 20; ++i) text += "1e400,[2e999],";
    // The 0 follows the last comma, as JSON allows no trailing one. Reading "names" afterwards
    // shows that skipping stopped at the right place.
    text += "0" + std::string(250, ']') + R"(,"names":["after"]})";
    Outer read;
    Read(text, read);
    EXPECT_EQ(read.names, std::vector<std::string>{"after"});
}

TEST(JsonRecordTest, StringsKeepTheirBytesAndRefuseWhatJsonRefuses) {
    Text text;
    // The space after \xc3 keeps the b out of the hex escape.
    Read("{\"s\":\"a\xff\xc3 b\"}", text);
    EXPECT_EQ(text.s, "a\xff\xc3 b");  // invalid UTF-8 is read as it is
    EXPECT_EQ(Write(text), "{\"s\":\"a\xEF\xBF\xBD\xEF\xBF\xBD b\"}");
    Read(R"({"s":"a\u0000b\u007f"})", text);
    // The length of 4 is needed because the string would otherwise end at the zero byte.
    EXPECT_EQ(text.s, std::string("a\0b\x7f", 4));
    Read("{\"s\":\"\x7f\"}", text);
    EXPECT_EQ(text.s, "\x7f");

    const std::pair<std::string, const char*> bad[] = {
        {"{\"s\":\"\x1a\"}", "JSON syntax: control character in string at offset 7"},
        {"{\"s\":\"\x1f\"}", "control character in string"},
        {"{\"s\":\"\x01\"}", "control character in string"},
        {std::string("{\"s\":\"a\0b\"}", 11), "JSON syntax: control character in string at offset 8"},
        {R"({"s":"\udc00"})", "JSON syntax: lone low surrogate at offset 12"},
        {R"({"s":"\u00e9\udfff"})", "lone low surrogate"},
        {R"({"s":"\udc00\q"})", "lone low surrogate"},  // the first fault is the one named
        {R"({"\udc00":1})", "lone low surrogate"},
        {R"({"s":"\ud800"})", "JSON syntax: lone high surrogate at offset 12"},
        {R"({"s":"\ud800\u0041"})", "JSON syntax: bad surrogate pair at offset 18"},
        {R"({"s":"\ud800\u00zz"})", "JSON syntax: bad \\u escape at offset 14"},
        {R"({"s":"\u00zz"})", "JSON syntax: bad \\u escape at offset 8"},
        {R"({"s":"\x"})", "JSON syntax: bad escape at offset 8"},
        {R"({"s":"\)", "JSON syntax: unterminated string at offset 7"},
        {R"({"s\q":1})", "bad escape"},
    };
    // Text has to be named here, since to the default Outer the key "s" would be unknown.
    ExpectRefused<Text>(bad);
}

TEST(JsonRecordTest, ValuesOfTheWrongKindAreTypeErrorsEvenWhenTheirTextIsBad) {
    // The first character of a value decides its kind, and a wrong kind is reported before the
    // rest is parsed: "-" counts as a number for a string field, "tru" as a boolean. Unknown keys
    // expect no kind, so the same "-" is a syntax error there. A null is accepted for a field,
    // which is why "nul" fails as a misspelt null, but not for the record itself, reported as
    // "(record)".
    const std::pair<std::string, const char*> cases[] = {
        {R"({"flag":"a\qb"})", "JSON key \"flag\": expected boolean, found string"},
        {R"({"text":-})", "JSON key \"text\": expected string, found number"},
        {R"({"text":tru})", "JSON key \"text\": expected string, found boolean"},
        {R"({"inner":1.})", "JSON key \"inner\": expected object, found number"},
        {R"({"names":["a",1e})", "JSON key \"names\": expected string, found number"},
        {R"({"extra":-})", "JSON syntax: bad number at offset 10"},
        {R"({"extra":})", "JSON syntax: bad number at offset 9"},
        {R"({"flag":})", "JSON syntax: unexpected invalid text at offset 8"},
        {R"({"flag":)", "JSON syntax: unexpected end of text at offset 8"},
        {R"({"flag":nul})", "JSON syntax: expected null at offset 8"},
        {R"({"extra":fals})", "JSON syntax: expected true or false at offset 9"},
        {R"({"flag":true "small":1})", "JSON syntax: expected '}' at offset 13"},
        {R"({"flag" true})", "JSON syntax: expected ':' at offset 8"},
        {R"({"flag":true,})", "JSON syntax: expected a key at offset 13"},
        {R"({"names":["a" "b"]})", "JSON syntax: expected ']' at offset 14"},
        {R"({"names":[1,]})", "JSON key \"names\": expected string, found number"},
        {R"({"list":[{},]})", "JSON syntax: unexpected invalid text at offset 12"},
        {R"(null)", "JSON key \"(record)\": expected object, found null"},
        {R"("x")", "JSON key \"(record)\": expected object, found string"},
        {R"(-)", "JSON key \"(record)\": expected object, found number"},
        {R"(x)", "JSON syntax: unexpected invalid text at offset 0"},
        {"  ", "JSON syntax: unexpected end of text at offset 2"},
        {"\xef\xbb\xbf{}", "JSON syntax: unexpected invalid text at offset 0"},
        {std::string("{}\0", 3), "JSON syntax: unexpected text after the value at offset 2"},
        {"{} {}", "JSON syntax: unexpected text after the value at offset 3"},
        {"{\"flag\":true}\f", "unexpected text after the value"},
    };
    ExpectRefused(cases);
}

TEST(JsonRecordTest, NullsInListsAreFreshElementsAndRepeatedKeysAreReadAgain) {
    Outer read;
    // A null element is not dropped: it takes its place as a default value, so both lists have two
    // elements.
    Read(R"({"names":[null,"n"],"list":[null,{"count":1}],"maybe":null})", read);
    EXPECT_EQ(read.names, (std::vector<std::string>{"", "n"}));
    ASSERT_EQ(read.list.size(), 2u);
    EXPECT_EQ(read.list[0].label, "fresh");
    EXPECT_FALSE(read.maybe.has_value());

    Outer twice;
    // A repeated object is merged, with label from the first and count from the second, while a
    // repeated list is replaced and the last plain value wins.
    Read(R"({"inner":{"label":"a"},"inner":{"count":2},"names":["a"],"names":["b","c"],"flag":true,"flag":false})",
         twice);
    EXPECT_EQ(twice.inner.label, "a");
    EXPECT_EQ(twice.inner.count, 2);
    EXPECT_EQ(twice.names, (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(twice.flag);
    EXPECT_EQ(twice.hooks, 1);
}

TEST(JsonRecordTest, NestingIsLimitedToMaxDepthCountingTheRecord) {
    // Builds a record around the given number of nested arrays. The record is one level itself, so
    // kMaxDepth - 1 arrays are the most that fit.
    auto nested = [](int arrays) {
        return R"({"x":)" + std::string(static_cast<std::size_t>(arrays), '[') +
               std::string(static_cast<std::size_t>(arrays), ']') + "}";
    };
    Outer read;
    EXPECT_NO_THROW(Read(nested(kMaxDepth - 1), read));
    try {
        Read(nested(kMaxDepth), read);
        ADD_FAILURE() << "accepted nesting deeper than kMaxDepth";
    } catch (const JsonError& e) {
        // Offset 261 lies after the five characters of {"x": and 256 opening brackets.
        EXPECT_STREQ(e.what(), "JSON syntax: nested too deeply at offset 261");
    }
}

}  // namespace
}  // namespace engine::json
