/*
 * Checks the save file from record to disk and back: the record is written as JSON, scrambled with
 * a key drawn from the project id, encoded to bytes, and read by the same steps in reverse. The
 * fixture sets the project id first and can read or write the file without going through the live
 * record. A load must come before a save, since saves are refused until then. Later tests cover
 * refused files, legacy conversion, the scrambling itself, and child processes killed while they
 * write.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <thread>

#include "core/Lumo_SaveSystem.h"
#include "core/SaveData.h"
#include "core/SaveFileText.h"
#include "platform/serialize/Json.h"
#include "platform/services/Files.h"
#include "tests/core/CoreTestSupport.h"

using VornikGames::Shared::SharedUtils;

namespace {

class SaveSystemTest : public CoreTest::GameTest {
  protected:
    SaveSystemTest() {
        // The key depends on this id, so it is set before anything is scrambled. A later change
        // makes files written earlier unreadable.
        SharedUtils::ProjectID = 4711;
        SaveData::Instance = std::make_unique<SaveData>();
    }
    // The first load of a run: it writes the initial record, and writes may follow.
    void FirstLoad() {
        Lumo_SaveSystem::LoadProgress();
        // Clearing the log keeps lines of this first load, such as its initlise_ marker, from
        // satisfying a later check.
        log.Clear();
    }
    // What the file holds, unscrambled.
    std::optional<SaveData> ReadFile() {
        // Each step can fail and gives an empty result: no file, bytes that do not unscramble, or
        // text that does not read as a record. The record goes into a local, so SaveData::Instance
        // is untouched.
        auto bytes = Rz::Files::ReadAllText(Lumo_SaveSystem::GetSavePath());
        if (!bytes) return std::nullopt;
        auto json = Lumo_SaveSystem::UnscrambleText(*bytes, Lumo_SaveSystem::GetIntegerValue());
        if (!json) return std::nullopt;
        SaveData d;
        if (!Rz::Json::Read(*json, d)) return std::nullopt;
        return d;
    }
    void WriteScrambled(const std::string& json) {
        // The text passed in must be valid UTF-8, because the scrambled result is used without a
        // check.
        ASSERT_TRUE(Rz::Files::WriteAllText(
            Lumo_SaveSystem::GetSavePath(),
            *Lumo_SaveSystem::ScrambleText(json, Lumo_SaveSystem::GetIntegerValue())));
    }
    // Each field but TotalModes gets a value a new record does not have, so a field lost on the
    // way shows up as a difference. Add new fields here too.
    static SaveData Changed() {
        SaveData d;
        d.MusicVolume = 0.25f;
        d.SFXVolume = 0.75f;
        d.carTutorial = true;
        d.isTutorial = true;
        d.Level = 7;
        d.Coins = -30;
        d.Gems = 12;
        d.rerizorSenstivity = 5;
        d.PlayersData = {PlayerData(true), PlayerData(false)};
        // Quotes need escaping in JSON, the second letter takes two bytes in UTF-8, and the last
        // character needs a surrogate pair in UTF-16, so the name tries each conversion on the way
        // to the file.
        d.PlayersData[1].playerName = "Tornado \"Ü\" 🌪";
        d.PlayersData[1].UpgradedAttributes = {true, false, true, false, true};
        d.UpgradedPlayerData = {UpgradeData(), UpgradeData()};
        d.previousHighScore = 4321;
        d.playerHighScore = 99;
        d.previousDestroyedCars = 17;
        d.VornikAdsCounter = 3;
        d.VornikAdsConditionalCounter = 4;
        d.hashOfSaveData = "reserved";
        d.FirstModePlayed = true;
        d.TotalModes = 4;
        d.rerizorGameModes = {RerizorGameMode(true), RerizorGameMode(true), RerizorGameMode(false),
                              RerizorGameMode(true)};
        return d;
    }
};

TEST_F(SaveSystemTest, WritesKeysInDeclarationOrderWithoutWhiteSpace) {
    const std::string json = Rz::Json::Write(SaveData());
    // The exact text fixes key names, order and number form, such as 1.0 for a float and 1 for an
    // int. A renamed key would make existing files lose that value, since a key missing from the
    // file leaves the field at its initial value.
    EXPECT_EQ(json,
              "{\"MusicVolume\":1.0,\"SFXVolume\":1.0,\"carTutorial\":false,\"isTutorial\":false,"
              "\"Level\":1,\"Coins\":0,\"Gems\":0,\"rerizorSenstivity\":1,\"PlayersData\":[],"
              "\"UpgradedPlayerData\":[],\"previousHighScore\":1000,\"playerHighScore\":0,"
              "\"previousDestroyedCars\":0,\"VornikAdsCounter\":0,"
              "\"VornikAdsConditionalCounter\":0,\"hashOfSaveData\":\"\","
              "\"FirstModePlayed\":false,\"TotalModes\":4,\"rerizorGameModes\":[]}");
}

TEST_F(SaveSystemTest, EveryFieldSurvivesAWriteAndALoad) {
    FirstLoad();
    *SaveData::Instance = Changed();
    Lumo_SaveSystem::SaveProgress("test");
    EXPECT_TRUE(log.Contains("Save progress test"));
    EXPECT_TRUE(log.Contains("Lumo: Game save file successfully saved at: " +
                             Lumo_SaveSystem::GetSavePath()));

    // A new record replaces the changed one, so the values compared below can only have come from
    // the file.
    SaveData::Instance = std::make_unique<SaveData>();
    Lumo_SaveSystem::LoadProgress();
    // The number in this marker tells which way a load went: 5 when a save exists, 6 when there is
    // none, 4 when a legacy file is converted.
    EXPECT_TRUE(log.Contains("initlise_5"));
    EXPECT_TRUE(log.Contains("Lumo: Game save file successfully loaded from: "));
    EXPECT_EQ(*SaveData::Instance, Changed());
}

TEST_F(SaveSystemTest, FirstLaunchWritesTheInitialRecord) {
    Lumo_SaveSystem::LoadProgress();
    EXPECT_TRUE(log.Contains("initlise_6"));
    auto onDisk = ReadFile();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, SaveData());
}

TEST_F(SaveSystemTest, AOneCharacterBreakResetsTheFileWithTwoErrorLines) {
    FirstLoad();
    *SaveData::Instance = Changed();
    Lumo_SaveSystem::SaveProgress();
    // Replace the scrambled opening brace by a scrambled letter: no longer JSON.
    auto bytes = *Rz::Files::ReadAllText(Lumo_SaveSystem::GetSavePath());
    // The bytes are decoded to 16-bit units first, because the scrambling works on units and one
    // unit may take several bytes in the file.
    auto units = *SaveFileText::DecodeUnits(bytes);
    const auto k = static_cast<char16_t>(Lumo_SaveSystem::GetIntegerValue() & 0xFFFF);
    // Scrambling is an exclusive or with the low 16 bits of the key. With k = 0x1234, 'x' (0x78)
    // is stored as 0x124C, and the same operation on loading gives 0x78 back, so the text begins
    // with x instead of a brace.
    units[0] = static_cast<char16_t>(u'x' ^ k);
    ASSERT_TRUE(
        Rz::Files::WriteAllText(Lumo_SaveSystem::GetSavePath(), SaveFileText::EncodeUnits(units)));

    SaveData::Instance = std::make_unique<SaveData>();
    log.Clear();
    Lumo_SaveSystem::LoadProgress();
    EXPECT_EQ(
        log.Count(Rz::LogLevel::Error, "Lumo: Game save file is invalid or has been modified !"),
        1);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "Lumo: Deleting current save file and resetting !"),
              1);
    // The reason has to be logged before the reset it leads to.
    EXPECT_LT(log.Find("invalid or has been modified"), log.Find("Deleting current save file"));
    auto onDisk = ReadFile();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, SaveData());
    EXPECT_EQ(*SaveData::Instance, SaveData());
}

TEST_F(SaveSystemTest, AChangeThatStillReadsLoadsTheChangedValue) {
    FirstLoad();
    SaveData::Instance->Coins = 5;
    Lumo_SaveSystem::SaveProgress();
    auto bytes = *Rz::Files::ReadAllText(Lumo_SaveSystem::GetSavePath());
    auto json = *Lumo_SaveSystem::UnscrambleText(bytes, Lumo_SaveSystem::GetIntegerValue());
    auto at = json.find("\"Coins\":5");
    ASSERT_NE(at, std::string::npos);
    // The key with its quotes and colon is 8 characters long, so at + 8 is the digit. The text
    // keeps its length and stays valid JSON.
    json[at + 8] = '9';
    WriteScrambled(json);
    Lumo_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 9);
    EXPECT_FALSE(log.Contains("invalid or has been modified"));
}

TEST_F(SaveSystemTest, AFileFromAnotherProjectIsReplaced) {
    FirstLoad();
    SaveData::Instance->Coins = 500;
    Lumo_SaveSystem::SaveProgress();
    // The bytes on disk stay the same, but the new id gives another key, so they unscramble to
    // something that is not a record and the file is reset.
    SharedUtils::ProjectID = 4712;
    SaveData::Instance = std::make_unique<SaveData>();
    Lumo_SaveSystem::LoadProgress();
    EXPECT_TRUE(log.Contains("Game save file is invalid or has been modified !"));
    EXPECT_EQ(SaveData::Instance->Coins, 0);
}

TEST_F(SaveSystemTest, AFieldMissingFromTheFileKeepsItsInitialValue) {
    WriteScrambled("{\"Coins\":42,\"Level\":3,\"rerizorGameModes\":[{\"isModeUnlocked\":true}]}");
    Lumo_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 42);
    EXPECT_EQ(SaveData::Instance->Level, 3);
    EXPECT_FALSE(SaveData::Instance->FirstModePlayed);
    EXPECT_EQ(SaveData::Instance->previousHighScore, 1000);
    // The list holds just what the file had. It is not filled up to TotalModes, so code that uses
    // it has to go by its size.
    ASSERT_EQ(SaveData::Instance->rerizorGameModes.size(), 1u);
}

TEST_F(SaveSystemTest, LegacyFileIsConvertedOnce) {
    // The legacy format is plain JSON without scrambling, which is why this file is written
    // directly.
    ASSERT_TRUE(Rz::Files::WriteAllText(Lumo_SaveSystem::GetLegacySavePath(),
                                        "{\"Coins\":55,\"isTutorial\":true}"));
    Lumo_SaveSystem::LoadProgress();
    EXPECT_TRUE(log.Contains("initlise_4"));
    EXPECT_TRUE(log.Contains("Lumo: Called: " + Lumo_SaveSystem::GetSavePath()));
    EXPECT_TRUE(log.Contains("Lumo: Legacy save file loaded and converted to new format."));
    EXPECT_FALSE(Rz::Files::FileExists(Lumo_SaveSystem::GetLegacySavePath()));
    auto onDisk = ReadFile();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->Coins, 55);
    EXPECT_TRUE(onDisk->isTutorial);

    // A second load shows that the conversion is complete: the legacy file is gone, so this one
    // takes the ordinary way and finds the same coins.
    SaveData::Instance = std::make_unique<SaveData>();
    log.Clear();
    Lumo_SaveSystem::LoadProgress();
    EXPECT_TRUE(log.Contains("initlise_5"));
    EXPECT_EQ(SaveData::Instance->Coins, 55);
}

TEST_F(SaveSystemTest, UnreadableLegacyFileIsSetAsideAndTheSaveStillLoads) {
    FirstLoad();
    SaveData::Instance->Coins = 8;
    Lumo_SaveSystem::SaveProgress();
    // The text breaks off after the colon. The file is moved aside under a numbered name, not
    // deleted, and the load goes on with the normal save.
    ASSERT_TRUE(Rz::Files::WriteAllText(Lumo_SaveSystem::GetLegacySavePath(), "{\"Coins\":"));
    SaveData::Instance = std::make_unique<SaveData>();
    Lumo_SaveSystem::LoadProgress();
    EXPECT_TRUE(log.Contains("Legacy save file could not be read"));
    EXPECT_FALSE(Rz::Files::FileExists(Lumo_SaveSystem::GetLegacySavePath()));
    EXPECT_TRUE(Rz::Files::FileExists(Lumo_SaveSystem::GetLegacySavePath() + ".1.unreadable"));
    EXPECT_EQ(SaveData::Instance->Coins, 8);
}

TEST_F(SaveSystemTest, ARecordThatCannotBeWrittenKeepsTheOldFile) {
    FirstLoad();
    SaveData::Instance->Coins = 77;
    Lumo_SaveSystem::SaveProgress();
    SaveData::Instance->PlayersData.emplace_back(true);
    // The byte FF never occurs in valid UTF-8, so the record cannot be turned into file text. The
    // write is given up before the old file is touched, which leaves 77 coins and no players on
    // disk.
    SaveData::Instance->PlayersData.back().playerName = "bad \xFF name";
    Lumo_SaveSystem::SaveProgress();
    EXPECT_TRUE(log.Contains("Lumo: Game save file could not be written at: "));
    auto onDisk = ReadFile();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->Coins, 77);
    EXPECT_TRUE(onDisk->PlayersData.empty());
}

TEST_F(SaveSystemTest, BalanceChangesAreWrittenAtOnce) {
    FirstLoad();
    // No SaveProgress follows, so the values read back prove that each call writes by itself. 100
    // - 130 gives -30: a balance may go below zero.
    SaveData::AddCoins(100);
    SaveData::RemoveCoins(130);
    SaveData::AddGems(3);
    SaveData::RemoveGems(1);
    SaveData::Instance = std::make_unique<SaveData>();
    Lumo_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, -30);
    EXPECT_EQ(SaveData::Instance->Gems, 2);
    // A hand-edited balance at the edge of the range does not overflow.
    SaveData::Instance->Coins = INT_MAX - 5;
    // INT_MAX - 5 + 100 does not fit in an int, so the sum stops at INT_MAX.
    SaveData::AddCoins(100);
    EXPECT_EQ(SaveData::Instance->Coins, INT_MAX);
}

TEST_F(SaveSystemTest, ResetWritesTheInitialRecord) {
    FirstLoad();
    *SaveData::Instance = Changed();
    Lumo_SaveSystem::SaveProgress();
    // The reset must reach both places. If only the record in memory were new, the next load would
    // bring the old values back.
    Lumo_SaveSystem::ResetProgress();
    EXPECT_EQ(*SaveData::Instance, SaveData());
    auto onDisk = ReadFile();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, SaveData());
}

// A file the load refuses is kept beside the new one (numbered, at most three), and both error
// lines are logged. Among them: values a load once accepted but the next write could not carry.
TEST_F(SaveSystemTest, ARefusedFileIsKeptAsANumberedCopyBeforeTheReset) {
    const std::string path = Lumo_SaveSystem::GetSavePath();
    int round = 0;
    // The texts fail in different ways: 1e39 is too large for a float, 3e9 for an int and 1e400
    // even for a double; 4294967396 is 2^32 + 100 and would wrap to 100 coins; null and [1] are
    // JSON but not objects; the last gives a string for a number.
    for (const char* json :
         {R"({"MusicVolume":1e39,"Coins":5})", R"({"Coins":3e9})", R"({"Coins":4294967396})",
          "null", "[1]", R"({"Coins":1e400})", R"({"Gems":"12"})"}) {
        SCOPED_TRACE(json);
        WriteScrambled(json);
        // Taken before the load, which replaces the file, so the copy can be compared byte for
        // byte.
        const auto original = *Rz::Files::ReadAllText(path);
        SaveData::Instance = std::make_unique<SaveData>();
        log.Clear();
        Lumo_SaveSystem::LoadProgress();
        EXPECT_EQ(
            log.Count(Rz::LogLevel::Error, "Game save file is invalid or has been modified !"), 1);
        EXPECT_EQ(log.Count(Rz::LogLevel::Error, "Deleting current save file and resetting !"), 1);
        EXPECT_EQ(*SaveData::Instance, SaveData());
        ASSERT_TRUE(ReadFile());
        // Seven rounds give the numbers 1, 2, 3 and then 3 again. Once three copies exist, the
        // newest refused file takes the third place and the first two are kept.
        const int n = std::min(++round, 3);
        const std::string copy = path + "." + std::to_string(n) + ".unreadable";
        EXPECT_TRUE(log.Contains("kept as " + copy)) << log.Dump();
        EXPECT_EQ(Rz::Files::ReadAllText(copy).value_or(""), original);
    }
    EXPECT_FALSE(Rz::Files::FileExists(path + ".4.unreadable"));
}

TEST_F(SaveSystemTest, ANonFiniteValueIsNeverWrittenAndTheOldFileStays) {
    FirstLoad();
    SaveData::Instance->Coins = 12;
    Lumo_SaveSystem::SaveProgress();
    SaveData::Instance->MusicVolume = std::numeric_limits<float>::infinity();
    // Changed along with the bad volume, so finding 12 on disk shows that the whole record was
    // held back and not just the one field.
    SaveData::Instance->Coins = 13;
    Lumo_SaveSystem::SaveProgress();
    EXPECT_TRUE(log.Contains("could not be written at: " + Lumo_SaveSystem::GetSavePath() +
                             " (MusicVolume: a non-finite number has no JSON form)"))
        << log.Dump();
    ASSERT_TRUE(ReadFile());
    EXPECT_EQ(ReadFile()->Coins, 12);
}

// A record made before the first load holds defaults: writing it would replace the player's
// file.
TEST_F(SaveSystemTest, NothingIsWrittenBeforeTheFirstLoad) {
    WriteScrambled(R"({"Coins":50})");
    // AddCoins saves by itself, so this line and the next each try to write and each log the
    // error, which makes two.
    SaveData::AddCoins(1);
    Lumo_SaveSystem::SaveProgress();
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "Game save file not written: it has not been loaded"),
              2);
    ASSERT_TRUE(ReadFile());
    EXPECT_EQ(ReadFile()->Coins, 50);
    SaveData::Instance = std::make_unique<SaveData>();
    Lumo_SaveSystem::LoadProgress();
    // After a load the same call is allowed to write: 50 from the file plus 1 is 51.
    SaveData::AddCoins(1);
    EXPECT_EQ(ReadFile()->Coins, 51);
}

// The legacy file goes only after the new file is on the disk; a legacy file older than the
// save is set aside, never read over it.
TEST_F(SaveSystemTest, LegacyConversionNeverLosesTheRecord) {
    const std::string legacy = Lumo_SaveSystem::GetLegacySavePath();
    const std::string path = Lumo_SaveSystem::GetSavePath();
    // The new file cannot be written (its name is taken by a folder): the legacy file stays.
    std::filesystem::create_directory(path);
    ASSERT_TRUE(Rz::Files::WriteAllText(legacy, R"({"Coins":55})"));
    Lumo_SaveSystem::LoadProgress();
    // The conversion could not be saved, so this file is still the only copy of the player's 55
    // coins.
    EXPECT_TRUE(Rz::Files::FileExists(legacy));
    EXPECT_TRUE(log.Contains("Legacy save file kept: the converted save could not be written."));
    EXPECT_FALSE(log.Contains("converted to new format"));
    std::filesystem::remove(path);

    // A save newer than the legacy file wins; the legacy file is kept aside.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Coins = 9;
    Lumo_SaveSystem::SaveProgress();
    // Dating the legacy file an hour before the save makes the order clear even where file times
    // are coarse.
    std::filesystem::last_write_time(
        legacy, std::filesystem::last_write_time(path) - std::chrono::hours(1));
    SaveData::Instance = std::make_unique<SaveData>();
    log.Clear();
    Lumo_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 9);
    EXPECT_FALSE(Rz::Files::FileExists(legacy));
    // A readable but outdated file gets the ending .old, apart from .unreadable, and its content
    // is unchanged.
    EXPECT_EQ(Rz::Files::ReadAllText(legacy + ".1.old").value_or(""), R"({"Coins":55})");
    EXPECT_FALSE(log.Contains("converted to new format"));
}

// Temporaries of writes that a kill interrupted are removed at the next start; a live
// writer's temporary stays.
TEST_F(SaveSystemTest, StaleTemporariesAreRemovedAtTheNextStart) {
    // The child exits at once and is waited for, which gives a process id that no longer belongs
    // to a running process. Temporaries carry the id of their writer in the name.
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string stale = folder + "/.SaveData.sav.tmp-" + std::to_string(dead) + "-3";
    const std::string live = folder + "/.SaveData.sav.tmp-" + std::to_string(getpid()) + "-999";
    // Also from the dead process but belonging to a different file, so loading the save must leave
    // it alone.
    const std::string other = folder + "/.prefs.json.tmp-" + std::to_string(dead) + "-1";
    for (const auto& f : {stale, live, other})
        ASSERT_TRUE(Rz::Files::WriteAllText(f, "{"));
    Lumo_SaveSystem::LoadProgress();
    EXPECT_FALSE(Rz::Files::FileExists(stale));
    EXPECT_TRUE(Rz::Files::FileExists(live));
    EXPECT_TRUE(Rz::Files::FileExists(other));
}

TEST_F(SaveSystemTest, HighestModeIndex) {
    SaveData d;
    EXPECT_EQ(d.GetHighestModeIndex(), 0);
    d.rerizorGameModes = {RerizorGameMode(true), RerizorGameMode(true), RerizorGameMode(false),
                          RerizorGameMode(true)};
    // The highest unlocked index counts even when a mode below it is locked: index 2 is locked and
    // the answer is 3. With TotalModes at 3 the last entry is out of range, so the answer drops to
    // 1. An empty list gives 0.
    EXPECT_EQ(d.GetHighestModeIndex(), 3);
    d.TotalModes = 3;
    EXPECT_EQ(d.GetHighestModeIndex(), 1);
}

// --- scrambling and the key ---

TEST(SaveScrambling, ScramblingTwiceGivesTheTextBack) {
    // The same function scrambles and unscrambles. The keys include zero, which changes nothing,
    // and values with bits above the 16 that a code unit can hold.
    for (uint32_t key : {0u, 1u, 0x12345678u, 0xFFFFFFFFu}) {
        auto once = Lumo_SaveSystem::EncryptDecryptData(u"abc", key);
        EXPECT_EQ(Lumo_SaveSystem::EncryptDecryptData(once, key), u"abc");
    }
}

TEST(SaveScrambling, EveryCodeUnitRoundTripsThroughTheFileBytes) {
    // Covers each possible unit, including surrogates without a partner. Scrambling can produce
    // those, and strict UTF-8 has no form for them, so the file needs its own encoding.
    std::u16string all(65536, u'\0');
    for (uint32_t u = 0; u < 65536; ++u)
        all[u] = static_cast<char16_t>(u);
    const std::string bytes = SaveFileText::EncodeUnits(all);
    auto back = SaveFileText::DecodeUnits(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);

    // Whatever the key, scrambled text that lands in the surrogate range reads back exactly.
    const std::string json = "{\"playerName\":\"a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x8C\xAA\"}";
    // Steps of 97 try 676 keys across the 16-bit range. The name mixes characters of one, two,
    // three and four UTF-8 bytes.
    for (uint32_t k = 0; k < 65536; k += 97) {
        auto file = Lumo_SaveSystem::ScrambleText(json, k);
        ASSERT_TRUE(file);
        auto text = Lumo_SaveSystem::UnscrambleText(*file, k);
        ASSERT_TRUE(text) << k;
        EXPECT_EQ(*text, json) << k;
    }
}

TEST(SaveScrambling, MalformedBytesDoNotDecode) {
    // In order: a two-byte form of a character that fits in one byte, a three-byte sequence cut
    // short, a continuation byte with no lead, and a five-byte sequence, which UTF-8 does not
    // have.
    for (std::string bad : {std::string("\xC0\xAF"), std::string("\xE2\x82"), std::string("\x80"),
                            std::string("\xF8\x88\x80\x80\x80")})
        EXPECT_FALSE(SaveFileText::DecodeUnits(bad)) << bad;
    // The strict conversion refuses a lone surrogate, though DecodeUnits accepts one. It handles
    // the unscrambled text, where a lone surrogate means the text is damaged.
    EXPECT_FALSE(SaveFileText::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))));
}

TEST(SaveKey, StablePerProjectAndDifferentBetweenProjects) {
    std::set<uint32_t> keys;
    for (int32_t id : {-1, 0, 1, 2, 4711, 4712, 123456}) {
        uint32_t k = Lumo_SaveSystem::KeyForProject(id);
        EXPECT_EQ(k, Lumo_SaveSystem::KeyForProject(id));
        EXPECT_LE(k, 0x80000000u);
        keys.insert(k);
    }
    // As many keys as ids means that no two of them share a key, not even neighbours such as 4711
    // and 4712.
    EXPECT_EQ(keys.size(), 7u);
    SharedUtils::ProjectID = 4711;
    EXPECT_EQ(Lumo_SaveSystem::GetIntegerValue(), Lumo_SaveSystem::KeyForProject(4711));
    // This test has no engine whose teardown would empty the shared state, so the id is set back
    // by hand.
    SharedUtils::ProjectID = -1;
}

// --- crash safety ---

// Children write saves in a loop (or convert a legacy file) and are killed at random moments:
// the next start always finds a save that loads (or the legacy file still there), nothing is
// lost, and no temporary of the interrupted write is left.
class KillTest : public SaveSystemTest {
  protected:
    // Forks `work`, waits until it says it is under way, kills it after a random pause.
    void KillDuring(const std::function<void(int ready)>& work, std::mt19937& rng) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            work(ready[1]);
            // Leaves without running destructors. The child is a copy of the test process, and a
            // normal exit could run clean-up meant for the parent.
            _exit(0);
        }
        // The parent gives up its write end, so if the child dies before it reports, read returns
        // 0 and the check fails instead of waiting for ever.
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        // Waits between 0 and 2999 microseconds, so the kill falls at different points of the
        // work.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        kill(child, SIGKILL);
        // Waiting makes sure the child is gone before its files are looked at, and keeps ended
        // children from piling up over hundreds of rounds.
        waitpid(child, nullptr, 0);
    }
    bool StrayTemporaries() {
        // Looks for the marker that temporaries carry in their names, whichever process or file
        // they belong to.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
        return false;
    }
};

TEST_F(KillTest, AProcessKilledWhileWritingAlwaysLeavesASaveThatLoads) {
    // Done in the parent so that each forked child starts with loading already behind it and is
    // allowed to save.
    FirstLoad();
    // The fixed seed repeats the same pauses in each run, though the exact point of a kill still
    // depends on scheduling.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        KillDuring(
            [](int ready) {
                for (int i = 1;; ++i) {
                    SaveData::Instance->Coins = i;
                    // Between 0 and 39 players, so the file keeps changing size and a mix of an
                    // old and a new save would not read as a whole record.
                    SaveData::Instance->PlayersData.assign(static_cast<size_t>(i % 40),
                                                           PlayerData(true));
                    Lumo_SaveSystem::SaveProgress();
                    // Reports after the first save is finished, so at least one complete file
                    // exists before a kill can come. That is why a value of 1 or more is expected
                    // below.
                    if (i == 1 && write(ready, "x", 1) != 1) _exit(1);
                }
            },
            rng);
        SaveData::Instance = std::make_unique<SaveData>();
        log.Clear();
        Lumo_SaveSystem::LoadProgress();
        ASSERT_FALSE(log.Contains("invalid or has been modified")) << "round " << round;
        ASSERT_TRUE(log.Contains("successfully loaded from")) << "round " << round;
        EXPECT_GE(SaveData::Instance->Coins, 1) << "round " << round;
        ASSERT_FALSE(StrayTemporaries()) << "round " << round;
    }
}

TEST_F(KillTest, AConversionKilledAtAnyMomentKeepsTheLegacyRecord) {
    std::mt19937 rng(11);
    const std::string legacy = Lumo_SaveSystem::GetLegacySavePath();
    for (int round = 0; round < 100; ++round) {
        // Without this the save from the round before would be there, and the round would not
        // start as a fresh conversion.
        std::filesystem::remove(Lumo_SaveSystem::GetSavePath());
        ASSERT_TRUE(Rz::Files::WriteAllText(legacy, R"({"Coins":777,"isTutorial":true})"));
        KillDuring(
            [](int ready) {
                // Reports before the load begins, unlike the test above, so the kill can come
                // before, during or after the conversion.
                if (write(ready, "x", 1) != 1) _exit(1);
                SaveData::Instance = std::make_unique<SaveData>();
                Lumo_SaveSystem::LoadProgress();
                // Keeps a child that has finished alive until the kill arrives.
                pause();
            },
            rng);
        SaveData::Instance = std::make_unique<SaveData>();
        log.Clear();
        Lumo_SaveSystem::LoadProgress();
        // The result is the same whether the child had converted the file or this load has to do
        // it: 777 coins in memory and on disk, and no legacy file left.
        ASSERT_EQ(SaveData::Instance->Coins, 777) << "round " << round << "\n" << log.Dump();
        ASSERT_FALSE(Rz::Files::FileExists(legacy)) << "round " << round;
        ASSERT_EQ(ReadFile().value_or(SaveData()).Coins, 777) << "round " << round;
        ASSERT_FALSE(StrayTemporaries()) << "round " << round;
    }
}

}  // namespace
