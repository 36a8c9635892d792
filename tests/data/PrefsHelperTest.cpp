#include "data/PrefsHelper.h"

#include <gtest/gtest.h>

#include "tests/support/data/PlayerSaveFixture.h"

namespace baton {
namespace {

class PrefsHelperTest : public test::PlayerSaveFixture {};

TEST_F(PrefsHelperTest, LoadsClearTheOutValueFirstAndSayWhetherTheKeyHeldThatKind) {
    std::string text = "stale";
    int number = 42;
    EXPECT_FALSE(PrefsHelper::LoadString("missing", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(PrefsHelper::LoadInt("missing", number));
    EXPECT_EQ(number, 0);

    ASSERT_TRUE(PrefsHelper::SaveString("s", "value"));
    ASSERT_TRUE(PrefsHelper::SaveInt("i", -3));
    EXPECT_TRUE(PrefsHelper::LoadString("s", text));
    EXPECT_EQ(text, "value");
    EXPECT_TRUE(PrefsHelper::LoadInt("i", number));
    EXPECT_EQ(number, -3);
    EXPECT_FALSE(PrefsHelper::LoadInt("s", number));  // a string is not an int
    EXPECT_FALSE(PrefsHelper::LoadString("i", text));

    // An integer stored by something else that does not fit an int is not read as one.
    engine::SettingsStore::Shared().SetInt("huge", 1LL << 40);
    EXPECT_FALSE(PrefsHelper::LoadInt("huge", number));
    EXPECT_EQ(number, 0);
}

TEST_F(PrefsHelperTest, SavesAreOnDiskWhenTheyReturn) {
    ASSERT_TRUE(PrefsHelper::SaveString("k", "v"));
    // Another connection to the same file, as a second process would open it.
    engine::SettingsStore other(dir.Path() / engine::SettingsStore::kFileName);
    EXPECT_EQ(other.GetString("k"), "v");
    EXPECT_TRUE(PrefsHelper::DeleteKey("k"));
    EXPECT_FALSE(other.HasKey("k"));
}

}  // namespace
}  // namespace baton
