#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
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
        SharedUtils::ProjectID = 4711;
        SaveData::Instance = std::make_unique<SaveData>();
    }
    // What the file holds, unscrambled.
    std::optional<SaveData> ReadFile() {
        auto bytes = Rz::Files::ReadAllText(Lumo_SaveSystem::GetSavePath());
        if (!bytes) return std::nullopt;
        auto json = Lumo_SaveSystem::UnscrambleText(*bytes, Lumo_SaveSystem::GetIntegerValue());
        if (!json) return std::nullopt;
        SaveData d;
        if (!Rz::Json::Read(*json, d)) return std::nullopt;
        return d;
    }
    void WriteScrambled(const std::string& json) {
        ASSERT_TRUE(Rz::Files::WriteAllText(
            Lumo_SaveSystem::GetSavePath(),
            *Lumo_SaveSystem::ScrambleText(json, Lumo_SaveSystem::GetIntegerValue())));
    }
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
    EXPECT_EQ(json,
              "{\"MusicVolume\":1.0,\"SFXVolume\":1.0,\"carTutorial\":false,\"isTutorial\":false,"
              "\"Level\":1,\"Coins\":0,\"Gems\":0,\"rerizorSenstivity\":1,\"PlayersData\":[],"
              "\"UpgradedPlayerData\":[],\"previousHighScore\":1000,\"playerHighScore\":0,"
              "\"previousDestroyedCars\":0,\"VornikAdsCounter\":0,"
              "\"VornikAdsConditionalCounter\":0,\"hashOfSaveData\":\"\","
              "\"FirstModePlayed\":false,\"TotalModes\":4,\"rerizorGameModes\":[]}");
}

TEST_F(SaveSystemTest, EveryFieldSurvivesAWriteAndALoad) {
    *SaveData::Instance = Changed();
    Lumo_SaveSystem::SaveProgress("test");
    EXPECT_TRUE(log.Contains("Save progress test"));
    EXPECT_TRUE(log.Contains("Lumo: Game save file successfully saved at: " +
                             Lumo_SaveSystem::GetSavePath()));

    SaveData::Instance = std::make_unique<SaveData>();
    Lumo_SaveSystem::LoadProgress();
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
    *SaveData::Instance = Changed();
    Lumo_SaveSystem::SaveProgress();
    // Replace the scrambled opening brace by a scrambled letter: no longer JSON.
    auto bytes = *Rz::Files::ReadAllText(Lumo_SaveSystem::GetSavePath());
    auto units = *SaveFileText::DecodeUnits(bytes);
    const auto k = static_cast<char16_t>(Lumo_SaveSystem::GetIntegerValue() & 0xFFFF);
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
    EXPECT_LT(log.Find("invalid or has been modified"), log.Find("Deleting current save file"));
    auto onDisk = ReadFile();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, SaveData());
    EXPECT_EQ(*SaveData::Instance, SaveData());
}

TEST_F(SaveSystemTest, AChangeThatStillReadsLoadsTheChangedValue) {
    SaveData::Instance->Coins = 5;
    Lumo_SaveSystem::SaveProgress();
    auto bytes = *Rz::Files::ReadAllText(Lumo_SaveSystem::GetSavePath());
    auto json = *Lumo_SaveSystem::UnscrambleText(bytes, Lumo_SaveSystem::GetIntegerValue());
    auto at = json.find("\"Coins\":5");
    ASSERT_NE(at, std::string::npos);
    json[at + 8] = '9';
    WriteScrambled(json);
    Lumo_SaveSystem::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Coins, 9);
    EXPECT_FALSE(log.Contains("invalid or has been modified"));
}

TEST_F(SaveSystemTest, AFileFromAnotherProjectIsReplaced) {
    SaveData::Instance->Coins = 500;
    Lumo_SaveSystem::SaveProgress();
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
    ASSERT_EQ(SaveData::Instance->rerizorGameModes.size(), 1u);
}

TEST_F(SaveSystemTest, LegacyFileIsConvertedOnce) {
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

    SaveData::Instance = std::make_unique<SaveData>();
    log.Clear();
    Lumo_SaveSystem::LoadProgress();
    EXPECT_TRUE(log.Contains("initlise_5"));
    EXPECT_EQ(SaveData::Instance->Coins, 55);
}

TEST_F(SaveSystemTest, UnreadableLegacyFileIsSetAsideAndTheSaveStillLoads) {
    SaveData::Instance->Coins = 8;
    Lumo_SaveSystem::SaveProgress();
    ASSERT_TRUE(Rz::Files::WriteAllText(Lumo_SaveSystem::GetLegacySavePath(), "{\"Coins\":"));
    SaveData::Instance = std::make_unique<SaveData>();
    Lumo_SaveSystem::LoadProgress();
    EXPECT_TRUE(log.Contains("Legacy save file could not be read"));
    EXPECT_FALSE(Rz::Files::FileExists(Lumo_SaveSystem::GetLegacySavePath()));
    EXPECT_TRUE(Rz::Files::FileExists(Lumo_SaveSystem::GetLegacySavePath() + ".unreadable"));
    EXPECT_EQ(SaveData::Instance->Coins, 8);
}

TEST_F(SaveSystemTest, ARecordThatCannotBeWrittenKeepsTheOldFile) {
    SaveData::Instance->Coins = 77;
    Lumo_SaveSystem::SaveProgress();
    SaveData::Instance->PlayersData.emplace_back(true);
    SaveData::Instance->PlayersData.back().playerName = "bad \xFF name";
    Lumo_SaveSystem::SaveProgress();
    EXPECT_TRUE(log.Contains("Lumo: Game save file could not be written at: "));
    auto onDisk = ReadFile();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->Coins, 77);
    EXPECT_TRUE(onDisk->PlayersData.empty());
}

TEST_F(SaveSystemTest, BalanceChangesAreWrittenAtOnce) {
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
    SaveData::AddCoins(100);
    EXPECT_EQ(SaveData::Instance->Coins, INT_MAX);
}

TEST_F(SaveSystemTest, ResetWritesTheInitialRecord) {
    *SaveData::Instance = Changed();
    Lumo_SaveSystem::SaveProgress();
    Lumo_SaveSystem::ResetProgress();
    EXPECT_EQ(*SaveData::Instance, SaveData());
    auto onDisk = ReadFile();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk, SaveData());
}

TEST_F(SaveSystemTest, HighestModeIndex) {
    SaveData d;
    EXPECT_EQ(d.GetHighestModeIndex(), 0);
    d.rerizorGameModes = {RerizorGameMode(true), RerizorGameMode(true), RerizorGameMode(false),
                          RerizorGameMode(true)};
    EXPECT_EQ(d.GetHighestModeIndex(), 3);
    d.TotalModes = 3;
    EXPECT_EQ(d.GetHighestModeIndex(), 1);
}

// --- scrambling and the key ---

TEST(SaveScrambling, ScramblingTwiceGivesTheTextBack) {
    for (uint32_t key : {0u, 1u, 0x12345678u, 0xFFFFFFFFu}) {
        auto once = Lumo_SaveSystem::EncryptDecryptData(u"abc", key);
        EXPECT_EQ(Lumo_SaveSystem::EncryptDecryptData(once, key), u"abc");
    }
}

TEST(SaveScrambling, EveryCodeUnitRoundTripsThroughTheFileBytes) {
    std::u16string all(65536, u'\0');
    for (uint32_t u = 0; u < 65536; ++u)
        all[u] = static_cast<char16_t>(u);
    const std::string bytes = SaveFileText::EncodeUnits(all);
    auto back = SaveFileText::DecodeUnits(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);

    // Whatever the key, scrambled text that lands in the surrogate range reads back exactly.
    const std::string json = "{\"playerName\":\"a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x8C\xAA\"}";
    for (uint32_t k = 0; k < 65536; k += 97) {
        auto file = Lumo_SaveSystem::ScrambleText(json, k);
        ASSERT_TRUE(file);
        auto text = Lumo_SaveSystem::UnscrambleText(*file, k);
        ASSERT_TRUE(text) << k;
        EXPECT_EQ(*text, json) << k;
    }
}

TEST(SaveScrambling, MalformedBytesDoNotDecode) {
    for (std::string bad : {std::string("\xC0\xAF"), std::string("\xE2\x82"), std::string("\x80"),
                            std::string("\xF8\x88\x80\x80\x80")})
        EXPECT_FALSE(SaveFileText::DecodeUnits(bad)) << bad;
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
    EXPECT_EQ(keys.size(), 7u);
    SharedUtils::ProjectID = 4711;
    EXPECT_EQ(Lumo_SaveSystem::GetIntegerValue(), Lumo_SaveSystem::KeyForProject(4711));
    SharedUtils::ProjectID = -1;
}

// --- crash safety ---

TEST_F(SaveSystemTest, AProcessKilledWhileWritingAlwaysLeavesASaveThatLoads) {
    Lumo_SaveSystem::SaveProgress();
    std::mt19937 rng(7);
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            for (int i = 1;; ++i) {
                SaveData::Instance->Coins = i;
                SaveData::Instance->PlayersData.assign(static_cast<size_t>(i % 40),
                                                       PlayerData(true));
                Lumo_SaveSystem::SaveProgress();
                if (i == 1 && write(ready[1], "x", 1) != 1) _exit(1);
            }
        }
        close(ready[1]);
        // Kill at a random moment once the child has written at least once.
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        SaveData::Instance = std::make_unique<SaveData>();
        log.Clear();
        Lumo_SaveSystem::LoadProgress();
        ASSERT_FALSE(log.Contains("invalid or has been modified")) << "round " << round;
        ASSERT_TRUE(log.Contains("successfully loaded from")) << "round " << round;
        EXPECT_GE(SaveData::Instance->Coins, 1) << "round " << round;
    }
}

}  // namespace
