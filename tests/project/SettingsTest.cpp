/*
 * Exercises the project settings and the shared helpers around them: reading the asset, defaults,
 * server overrides, signature and build checks, logging, store links and the sync file. Both keep
 * process-wide state, so the fixture resets them before and after each test and points the
 * resource root at the shipped assets. A test that wants other settings either changes the root
 * before its first Instance() call or installs its own object with SetInstanceForTests. Results
 * are read back from the static accessors, from SharedUtils and from the captured log.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "interfaces/GameServices.h"
#include "platform/engine/Log.h"
#include "platform/serialize/Resources.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "project/LumoSettings.h"
#include "project/ProjectJson.h"
#include "project/ProjectRecords.h"
#include "project/SharedUtils.h"
#include "tests/project/FakeMediation.h"

using namespace VornikGames::Shared;
using VornikGames::Lumo::Settings::AdPlacements;
using VornikGames::Lumo::Settings::LumoSettings;
using VornikGames::Lumo::Settings::ProjectInfo;
using VornikGames::Lumo::Settings::Stage;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() {
        Rz::Resources::SetRoot(std::string(RERIZOR_ASSETS_DIR) + "/Resources");
        LumoSettings::ResetForTests();
        SharedUtils::ResetForTests();
    }
    // Settings installed by a test would otherwise stay visible to later tests in the same
    // process.
    ~SettingsTest() override {
        LumoSettings::ResetForTests();
        SharedUtils::ResetForTests();
    }
    // As a member it exists before the constructor body runs, so it also captures lines written
    // during the resets.
    Rz::LogCapture log;
};

// One wrong-typed value in the asset used to make the whole asset unreadable: the project number
// fell back, the save key changed and every player's save was judged invalid.
TEST_F(SettingsTest, AWrongTypedFieldKeepsItsDefaultAndTheRestOfTheAssetIsRead) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto root =
        std::filesystem::temp_directory_path() / ("rz-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "VornikGames/Lumo");
    ASSERT_TRUE(
        Rz::Files::WriteAllText(root / "VornikGames/Lumo/LumoSettings.json",
                                R"({"ProjectID": 4711, "FadeSpeed": "fast", "PauseTimeScale": 1e39,
            "PlayableLevels": 7, "UserSignature": "s"})"));
    // Has to precede Instance(), which reads the asset from the root in force at that moment.
    Rz::Resources::SetRoot(root.string());
    auto& s = LumoSettings::Instance();
    EXPECT_EQ(s.ProjectID, 4711);
    EXPECT_EQ(s.PlayableLevels, 7);
    // FadeSpeed is text and PauseTimeScale is 1e39, above the float limit of about 3.4e38. Both
    // fall back to their own defaults, while the integers around them are read.
    EXPECT_FLOAT_EQ(s.FadeSpeed, 0.5f);
    EXPECT_FLOAT_EQ(s.PauseTimeScale, 0.01f);
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "LumoSettings asset: FadeSpeed: expected a number"),
              1);
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "LumoSettings asset: PauseTimeScale: number out"),
              1);
    // This message would mean the asset was given up as a whole, not just two of its fields.
    EXPECT_FALSE(log.Contains("not readable"));
    std::filesystem::remove_all(root);
}

TEST_F(SettingsTest, TheShippedAssetCanRunTheWholeStart) {
    auto& s = LumoSettings::Instance();
    // -1 is the id that the production build check reports as missing.
    EXPECT_NE(s.ProjectID, -1);
    std::string error;
    EXPECT_TRUE(LumoSettings::ValidateSignature(s.UserSignature, error)) << error;
    // With exactly 13 entries and a successful lookup for each of the values 0 to 12, every
    // placement occurs once: a duplicate would leave another name without an entry.
    EXPECT_EQ(s.AdPlacement.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_NE(LumoSettings::GetPlacementByName(static_cast<PlacementNames>(i)), nullptr);
    EXPECT_TRUE(LumoSettings::IsAdvertisementsEnabled());
    EXPECT_FLOAT_EQ(LumoSettings::GetPauseTimeScale(), 0.01f);
    EXPECT_FLOAT_EQ(LumoSettings::GetFadeSpeed(), 0.5f);
    EXPECT_GE(LumoSettings::GetTotalPlayers(), 6);
}

TEST_F(SettingsTest, AMissingAssetGivesTheDefaults) {
    // A root that doesn't exist must still give a usable instance, with no exception and no null.
    Rz::Resources::SetRoot("/nonexistent-rerizor-resources");
    auto& s = LumoSettings::Instance();
    // The default id is 0, which differs from the -1 used for a missing id.
    EXPECT_EQ(s.ProjectID, 0);
    EXPECT_FALSE(s.EnableAdvertisements);
    EXPECT_FALSE(s.EnableLogs);
    EXPECT_EQ(s.RateUs_Google, "Not Fetched");
    EXPECT_TRUE(s.AdPlacement.empty());
    EXPECT_EQ(s.TotalPlayers, 3);
    EXPECT_EQ(s.PlayableLevels, 10);
    // Without project data the text still has its separator and a zero instead of being empty.
    EXPECT_EQ(LumoSettings::GetProjectVersionAndBundle(Platforms::Apple), "_0");
}

TEST_F(SettingsTest, OverrideSharedDataMapsUdpToGoogleButNotForTheMediation) {
    auto settings = std::make_unique<LumoSettings>();
    settings->Platform = Platforms::UDP;
    settings->ProjectID = 99;
    settings->UserSignature = "s";
    settings->EnableLogs = false;
    settings->EnableTestAds = true;
    settings->ProjectOrientation = Orientation::Portrait;
    // Only the UDP project data is filled in. The brand and category expected below therefore
    // prove that the data is picked by the original platform, not by the Google value it is mapped
    // to.
    settings->ProjectData_UDP =
        ProjectInfo("N", Brands::VornikStudios, ProjectCategory::Racing, "b");
    // Ownership moves to the settings class, so the local pointer is empty from here on.
    LumoSettings::SetInstanceForTests(std::move(settings));
    Rz::Engine engine;
    auto mediation = std::make_shared<ProjectTest::FakeMediation>();
    // OverrideSharedData takes no arguments and finds the mediation through the engine's services,
    // so it has to be registered before that call.
    Game::GameServices::Of(engine).Provide<Game::IMediationService>(mediation);
    LumoSettings::OverrideSharedData();
    // One call yields two platforms: the shared helpers see Google, while the mediation is still
    // told UDP.
    EXPECT_EQ(SharedUtils::Platform, Platforms::Google);
    EXPECT_EQ(mediation->platform, Platforms::UDP);
    EXPECT_EQ(SharedUtils::ProjectID, 99);
    EXPECT_EQ(SharedUtils::Signature, "s");
    EXPECT_FALSE(SharedUtils::EnableLogs);
    EXPECT_TRUE(SharedUtils::TestAds);
    EXPECT_EQ(SharedUtils::Brand, Brands::VornikStudios);
    EXPECT_EQ(SharedUtils::Category, ProjectCategory::Racing);
    EXPECT_EQ(SharedUtils::GameOrientation, Orientation::Portrait);
    EXPECT_EQ(LumoSettings::GetRateUsURL(), "UPD RateUs");
    EXPECT_FALSE(LumoSettings::GetMoreGamesURL());
}

TEST_F(SettingsTest, ServerOverridesChangeSwitchesAndPlacements) {
    LumoSettings::SetInstanceForTests(std::make_unique<LumoSettings>());
    // Only the third argument is false and only cross promotion ends up off, which ties those two
    // together. The three true arguments can't be told apart by this test.
    LumoSettings::OverrideProjectSettings(true, true, false, true);
    EXPECT_TRUE(LumoSettings::Instance().EnableTestAds);
    EXPECT_TRUE(LumoSettings::IsAdvertisementsEnabled());
    EXPECT_FALSE(LumoSettings::IsCrossPromoEnabled());
    EXPECT_TRUE(SharedUtils::EnableLogs);
    // Two entries name the same placement. The lookup returns the first, so Use is false although
    // the second entry says true.
    LumoSettings::OverridePlacements(
        {AdPlacements(false, PlacementNames::Banner), AdPlacements(true, PlacementNames::Banner)});
    ASSERT_NE(LumoSettings::GetPlacementByName(PlacementNames::Banner), nullptr);
    EXPECT_FALSE(LumoSettings::GetPlacementByName(PlacementNames::Banner)->Use);
    // A placement absent from the list gives null, so callers must check before reading Use.
    EXPECT_EQ(LumoSettings::GetPlacementByName(PlacementNames::MainMenu), nullptr);
}

// The argument is tested only for being empty first; after that the length of the stored
// UserSignature decides. With the same "x" passed each time, stored lengths of 34 and 56 fail and
// 55 passes.
TEST_F(SettingsTest, SignatureValidation) {
    auto s = std::make_unique<LumoSettings>();
    s->UserSignature = std::string(34, 'a');
    LumoSettings::SetInstanceForTests(std::move(s));
    std::string error;
    EXPECT_FALSE(LumoSettings::ValidateSignature("", error));
    EXPECT_EQ(error, "Please provide your user signature !");
    EXPECT_FALSE(LumoSettings::ValidateSignature("x", error));
    EXPECT_EQ(error, "Please provide a valid user signature !");
    // The local pointer was moved away, so the stored signature is changed through the instance.
    LumoSettings::Instance().UserSignature = std::string(55, 'a');
    EXPECT_TRUE(LumoSettings::ValidateSignature("x", error));
    LumoSettings::Instance().UserSignature = std::string(56, 'a');
    EXPECT_FALSE(LumoSettings::ValidateSignature("x", error));
}

// The checks run in a fixed order and stop at the first problem. Each step below repairs just what
// was reported, so the next message shows which check follows: id, project name, Apple id,
// placements.
TEST_F(SettingsTest, BuildPrechecksReportTheFirstFailure) {
    auto s = std::make_unique<LumoSettings>();
    s->ProjectStage = Stage::PRODUCTION;
    s->ProjectID = -1;
    LumoSettings::SetInstanceForTests(std::move(s));
    auto& st = LumoSettings::Instance();
    // rfind with position 0 can match only at the start, so comparing with 0 means "begins with"
    // and leaves the rest of the message free.
    EXPECT_EQ(LumoSettings::BuildPrechecks().second.rfind("There is no Id", 0), 0u);
    st.ProjectID = 5;
    EXPECT_EQ(LumoSettings::BuildPrechecks().second,
              "Project name is empty. You must enter project name for Google in Lumo Settings.");
    st.ProjectData_Google = ProjectInfo("R", Brands::VornikGames, ProjectCategory::Action, "b");
    st.ProjectData_Google->Version = "1.0";
    st.ProjectData_Google->BuildCode = 3;
    EXPECT_EQ(LumoSettings::BuildPrechecks().second.rfind("Project apple id is empty", 0), 0u);
    st.AppleID = "1";
    EXPECT_EQ(LumoSettings::BuildPrechecks().second.rfind("There are no Ad Placements", 0), 0u);
    st.AdPlacement.emplace_back(true, PlacementNames::MainMenu);
    EXPECT_TRUE(LumoSettings::BuildPrechecks().first);
    // The id and Apple id are made invalid again, yet the result is good: these two checks don't
    // hold back a TESTING build.
    st.ProjectStage = Stage::TESTING;
    st.AppleID.clear();
    st.ProjectID = -1;
    EXPECT_TRUE(LumoSettings::BuildPrechecks().first);
}

TEST_F(SettingsTest, LogPrefixesAndSwitch) {
    SharedUtils::EnableLogs = true;
    SharedUtils::Log("a", SharedUtils::MessageSource::Lumo, SharedUtils::MessageTypes::Info);
    SharedUtils::Log("b", SharedUtils::MessageSource::Pivra, SharedUtils::MessageTypes::Warning);
    SharedUtils::Log("c", SharedUtils::MessageSource::VORNIKADS, SharedUtils::MessageTypes::Error);
    // 9 lies outside the named enum values. The cast shows how Log treats a source or type it
    // doesn't know.
    SharedUtils::Log("d", static_cast<SharedUtils::MessageSource>(9),
                     SharedUtils::MessageTypes::Info);
    SharedUtils::Log("e", SharedUtils::MessageSource::Lumo,
                     static_cast<SharedUtils::MessageTypes>(9));
    EXPECT_EQ(log.Count(Rz::LogLevel::Info, "Lumo: a"), 1);
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "Pivra: b"), 1);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "VornikAds: c"), 1);
    // An unknown source has no prefix; an unknown type writes nothing.
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines().back().text, "d");

    log.Clear();
    // The switch silences Info and Warning but not Error, so failures still reach the log when
    // logging is off.
    SharedUtils::EnableLogs = false;
    SharedUtils::Log("hidden", SharedUtils::MessageSource::Lumo, SharedUtils::MessageTypes::Info);
    SharedUtils::Log("hidden", SharedUtils::MessageSource::Lumo,
                     SharedUtils::MessageTypes::Warning);
    SharedUtils::ShowMessage_Pivra("hidden");
    SharedUtils::Log("shown", SharedUtils::MessageSource::Lumo, SharedUtils::MessageTypes::Error);
    EXPECT_FALSE(log.Contains("hidden"));
    EXPECT_TRUE(log.Contains("Lumo: shown"));

    SharedUtils::EnableLogs = true;
    // Despite its name this helper writes at Info level, and with a prefix of its own.
    SharedUtils::ShowError_Pivra("x");
    EXPECT_EQ(log.Count(Rz::LogLevel::Info, "Quenna: x"), 1);
}

TEST_F(SettingsTest, TheSignatureNeverReachesALogLine) {
    SharedUtils::Signature = "secret-signature-value-123456789012345";
    // The signature sits in the middle of the message, so it must be replaced wherever it occurs,
    // with the surrounding text kept.
    SharedUtils::Log("request for " + SharedUtils::Signature + " failed",
                     SharedUtils::MessageSource::Lumo, SharedUtils::MessageTypes::Error);
    EXPECT_FALSE(log.Contains(SharedUtils::Signature));
    EXPECT_TRUE(log.Contains("[signature]"));
}

TEST_F(SettingsTest, ErrorWordsAndBundleIds) {
    // Upper-case FAILED still matches, so case is ignored. The two helpers use different words:
    // "failed" is an error for the first but not for the second when called with true.
    EXPECT_TRUE(SharedUtils::HasError_Pivra("Request FAILED"));
    EXPECT_TRUE(SharedUtils::HasError_Lumo("signature Mismatch", true));
    EXPECT_FALSE(SharedUtils::HasError_Lumo("it failed", true));
    EXPECT_FALSE(SharedUtils::HasError_Pivra("ok"));
    EXPECT_EQ(SharedUtils::IsBundleIdValid("", Brands::VornikGames).second,
              "Bundle Identifier is empty !");
    // This brand accepts two different prefixes, so either spelling of the bundle id passes.
    EXPECT_TRUE(SharedUtils::IsBundleIdValid("com.vornikgames.x", Brands::VornikGames).first);
    EXPECT_TRUE(SharedUtils::IsBundleIdValid("com.vgames.x", Brands::VornikGames).first);
    EXPECT_FALSE(SharedUtils::IsBundleIdValid("com.other.x", Brands::VornikStudios).first);
    EXPECT_TRUE(SharedUtils::HasControlCharacters("a\r\nb"));
    EXPECT_FALSE(SharedUtils::HasControlCharacters("plain-value_1.0"));
}

}  // namespace

namespace {

TEST_F(SettingsTest, StorePagesPerPlatform) {
    // Opened addresses pile up in a process-wide list. It is emptied before the test so the
    // indexes below start at 0, and afterwards so nothing leaks into other tests.
    Rz::Device::ResetForTests();
    SharedUtils::Platform = Platforms::Google;
    SharedUtils::OpenAppURL("com.x");
    SharedUtils::Platform = Platforms::Apple;
    SharedUtils::OpenAppURL("123");
    SharedUtils::Platform = Platforms::Amazon;
    SharedUtils::OpenAppURL("com.y");
    SharedUtils::Platform = Platforms::UDP;
    SharedUtils::OpenAppURL("com.z");
    const auto& opened = Rz::Device::OpenedURLs();
    // Four calls give three addresses, since UDP opens no page. ASSERT stops here on a mismatch,
    // before the indexing below could run past the end.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_NE(opened[0].find("/store/apps/details?id=com.x"), std::string::npos);
    EXPECT_EQ(opened[1].rfind("itms-apps://", 0), 0u);
    // The bare number 123 gets "id" put in front of it in the Apple address.
    EXPECT_NE(opened[1].find("/app/id123"), std::string::npos);
    EXPECT_NE(opened[2].find("/gp/mas/dl/android?p=com.y"), std::string::npos);
    Rz::Device::ResetForTests();
}

TEST_F(SettingsTest, SyncFileLookups) {
    namespace fs = std::filesystem;
    const fs::path before = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("rz-sync-" + std::to_string(getpid()));
    fs::create_directories(dir / "ProjectSettings");
    // The save path depends on the working directory, so the test moves into a scratch directory
    // and keeps real project files untouched.
    fs::current_path(dir);
    using S = SharedUtils::SyncTypes;
    // No file exists yet, which counts as not synced rather than as an error.
    EXPECT_FALSE(SharedUtils::IsSynced(S::Project, "Google", false));
    ProjectMeta meta(5, "1.0");
    // The last argument of IsSynced picks the list: false searches CheckList, true searches
    // AdCompleted. One entry goes into each, so the lookups below can tell them apart.
    meta.CheckList.push_back({"Google", "Project", true});
    meta.AdCompleted.push_back({"Apple", "Interstitial", true, 1, {}});
    ASSERT_TRUE(Rz::Files::WriteAllText(SharedUtils::GetSavePath(), ProjectJson::Write(meta)));
    EXPECT_TRUE(SharedUtils::IsSynced(S::Project, "Google", false));
    // Platform names are compared with case, so "google" doesn't find "Google".
    EXPECT_FALSE(SharedUtils::IsSynced(S::Project, "google", false));
    EXPECT_FALSE(SharedUtils::IsSynced(S::Project, "Google", true));
    EXPECT_TRUE(SharedUtils::IsSynced(S::Interstitial, "Apple", true));
    // Step out of the directory before deleting it, so the process isn't left in a directory that
    // no longer exists.
    fs::current_path(before);
    fs::remove_all(dir);
}

}  // namespace
