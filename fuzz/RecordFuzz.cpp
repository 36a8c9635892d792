// libFuzzer target: arbitrary text into the JSON record reader, read as each record whose text
// comes from outside: the stored profile (baton::PlayerSave), a car save other players send
// ("SelCarSave", baton::CarSave) and race data they send ("ReceiveGameData"; no record of its
// own yet, so RaceData below stands for it: a string, a bool, a list of floats and an int).
//
// A text the reader refuses must raise JsonError and nothing else (anything else escapes and
// is a crash). A text it takes must write back as text that reads back to the same record: the
// writer's output always reads, and a read-write-read-write round trip changes nothing.

#include "data/CarSave.h"
#include "data/PlayerSave.h"
#include "platform/json/JsonRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct RaceData {
    std::string userId;
    bool finished = false;
    std::vector<float> lapTimes;
    int place = 0;

    template <class V>
    void Fields(V& v) {
        v("userId", userId);
        v("finished", finished);
        v("lapTimes", lapTimes);
        v("place", place);
    }
};

template <class T>
void Check(std::string_view text) {
    T first;
    try {
        engine::json::Read(text, first);
    } catch (const engine::json::JsonError&) {
        return;
    }
    const std::string written = engine::json::Write(first);
    T second;
    try {
        engine::json::Read(written, second);
    } catch (const engine::json::JsonError&) {
        __builtin_trap();  // the writer wrote what the reader refuses
    }
    if (engine::json::Write(second) != written) __builtin_trap();  // the round trip changed the record
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check<baton::PlayerSave>(text);
    Check<baton::CarSave>(text);
    Check<RaceData>(text);
    return 0;
}
