/*
 * Drives the preference store through its file: values are set, saved and reloaded, so that what
 * is read back comes from disk and not from memory. The store is reached through static calls and
 * lives in whichever folder DataFolder names, so the fixture gives each test a new folder and
 * reloads before the test body runs. Two tests write prefs.json by hand to pin how damaged or
 * mistyped content is handled.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"

namespace Rz::Test {
namespace {

class PrefsTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Has to follow the base SetUp, which points DataFolder at this test's folder; the reload
        // then drops values an earlier test left in memory.
        Prefs::Reload();
    }
};

TEST_F(PrefsTest, SavedValuesSurviveReloadWithTheirTypes) {
    EXPECT_FALSE(Prefs::HasKey("ConsentState"));
    EXPECT_EQ(Prefs::GetInt("ConsentState", 7), 7);
    Prefs::SetInt("ConsentState", 1);
    Prefs::SetInt("Rating", -3);
    // 0.1 has no exact binary form, so the exact comparison after the reload needs enough digits
    // in the file. 2.0 must come back as a float, although it could be written like an integer.
    Prefs::SetFloat("Volume", 0.1f);
    Prefs::SetFloat("Whole", 2.0f);
    Prefs::SetString("UserId", "abcXYZ019");
    Prefs::SetString("LastSpinTime", "12/23/2026 10:00:00 AM \"q\" \xC3\xA9");
    Prefs::Save();
    Prefs::Reload();

    EXPECT_EQ(Prefs::GetInt("ConsentState"), 1);
    EXPECT_EQ(Prefs::GetInt("Rating"), -3);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("Whole"), 2.0f);
    EXPECT_EQ(Prefs::GetString("UserId"), "abcXYZ019");
    EXPECT_EQ(Prefs::GetString("LastSpinTime"), "12/23/2026 10:00:00 AM \"q\" \xC3\xA9");
    // A key answers only for its own type.
    EXPECT_EQ(Prefs::GetInt("UserId", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("Rating", 9.5f), 9.5f);
    EXPECT_EQ(Prefs::GetInt("Whole", 4), 4);
    EXPECT_EQ(Prefs::GetString("Rating", "none"), "none");
    EXPECT_TRUE(Prefs::HasKey("Rating"));
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnReload) {
    Prefs::SetInt("first_open", 1);
    Prefs::Save();
    // None of these three edits is saved, so the reload brings back the 1.
    Prefs::SetInt("first_open", 2);
    Prefs::SetString("LastSpinTime", "x");
    Prefs::DeleteKey("first_open");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("first_open"), 1);
    EXPECT_FALSE(Prefs::HasKey("LastSpinTime"));

    Prefs::DeleteKey("first_open");
    Prefs::Save();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("first_open"));
}

TEST_F(PrefsTest, DeleteAllEmptiesTheStore) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "2");
    Prefs::Save();
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::Save();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, UnreadableFileIsLoggedAndTreatedAsEmpty) {
    ASSERT_TRUE(Files::WriteAllText(DataFolder::Join("prefs.json"), "{\"Rating\": 4, trunc"));
    LogCapture log;
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("Rating"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "unreadable"), 1) << log.Dump();
    // The store still works and the next save repairs the file.
    Prefs::SetInt("Rating", 5);
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Rating"), 5);
}

TEST_F(PrefsTest, ValuesOfOtherKindsInTheFileAreIgnored) {
    // Only "ok" fits a supported type. 99999999999 is above the 32-bit limit of 2147483647, 1e39
    // is above the largest float (about 3.4e38), and a list and a null have no matching type: four
    // entries, four warnings.
    ASSERT_TRUE(Files::WriteAllText(
        DataFolder::Join("prefs.json"),
        R"({"ok": 3, "list": [1], "big": 99999999999, "no": null, "huge": 1e39})"));
    LogCapture log;
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("ok"), 3);
    EXPECT_FALSE(Prefs::HasKey("list"));
    EXPECT_FALSE(Prefs::HasKey("big"));
    EXPECT_FALSE(Prefs::HasKey("no"));
    EXPECT_FALSE(Prefs::HasKey("huge"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "unusable"), 4) << log.Dump();
}

TEST_F(PrefsTest, MovingTheDataFolderSwitchesStores) {
    Prefs::SetInt("Rating", 2);
    Prefs::Save();
    std::string other = FreshFolder("other");
    DataFolder::SetPath(other);
    EXPECT_FALSE(Prefs::HasKey("Rating"));
    // No Reload here: changing the path back is enough to see the saved 2 again.
    DataFolder::SetPath(folder);
    EXPECT_EQ(Prefs::GetInt("Rating"), 2);
    std::filesystem::remove_all(other);
}

}  // namespace
}  // namespace Rz::Test
