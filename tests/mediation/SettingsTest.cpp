// The mediation settings: the asset file, the server's ad configuration and what is derived
// from it, placements, build-time parameters, and bad priority texts.

#include "platform/sdk/GameAnalyticsSettings.h"
#include "tests/mediation/MediationTestSupport.h"

namespace MediationTest {
namespace {

using VornikGames::Shared::AdConfig;
using VornikGames::Shared::AdIds;
using VornikGames::Shared::ConfigData;
using VornikGames::Shared::Platforms;
using MRECPositions = VornikGames::Pivra::MRECPositions;

// Builds one server entry with every derived setting filled in. Banner position 2, banner size 3
// and timer 9 are the numbers the tests later look for in the settings. priority is JSON text, as
// the server sends it, so a test can also pass text that does not parse. AdIds is present but
// otherwise untouched, which lets a test assign just the keys it is about.
AdConfig Entry(const std::string& platform, const std::string& priority = "[1]", int mrec = 0) {
    AdConfig c;
    c.Platform = platform;
    ConfigData d;
    d.NetworkPriority = priority;
    d.MRECPosition = mrec;
    d.BannerPosition = 2;
    d.BannerSize = 3;
    d.AdTimer = 9;
    c.ConfigData = d;
    c.AdIds = AdIds{};
    return c;
}

class SettingsTest : public Fixture {};

TEST_F(SettingsTest, AssetFileLoadsAndMissingAssetFallsBackWithOneError) {
    PivraSettings::ResetForTests();
    EXPECT_EQ(PivraSettings::GetNetworkPriority(),
              (std::vector<Networks>{Networks::ADMOB, Networks::MEDIATION}));
    EXPECT_EQ(PivraSettings::GetMRECPosition(), MRECPositions::BOTTOMLEFT);
    EXPECT_FALSE(PivraSettings::GetAdmobAdUnits()) << "an empty AppID is an absent record";
    // The second reset is needed because the getters would otherwise go on using the settings
    // already loaded and not look in the new root. That root is the test's data folder, which
    // holds no asset, so the timer of 5 is the fallback.
    PivraSettings::ResetForTests();
    Rz::Resources::SetRoot(dataDir.string());
    EXPECT_EQ(PivraSettings::GetAdTimer(), 5.f);
    EXPECT_EQ(log.Count(Rz::LogLevel::Error, "PivraSettings asset file does not exist"), 1);
    EXPECT_TRUE(log.Contains("<b><color=#65BF89FF>Pivra:</color></b> Pivra: PivraSettings"));
}

TEST_F(SettingsTest, ServerDataDerivesPriorityPositionsAndTimer) {
    // The stored position is the server's plus one: 0 becomes 1 and 7 becomes 8. The largest
    // 32-bit integer has no room for the added one and becomes 0.
    struct Case {
        int serverMrec;
        int stored;
    } cases[] = {{0, 1}, {6, 7}, {7, 8}, {2147483647, 0}};
    for (const Case& c : cases) {
        // The priority text mixes a name with a number, and both forms are understood: "MEDIATION"
        // and 0 become MEDIATION, then ADMOB.
        PivraSettings::SetMediationDataFromServer(
            {Entry("Google", "[\"MEDIATION\", 0]", c.serverMrec)});
        EXPECT_EQ(static_cast<int>(Settings().MRECPosition), c.stored);
    }
    EXPECT_EQ(Settings().NetworkPriority,
              (std::vector<Networks>{Networks::MEDIATION, Networks::ADMOB}));
    EXPECT_EQ(static_cast<int>(Settings().BannerPosition), 2);
    EXPECT_EQ(static_cast<int>(Settings().BannerSize), 3);
    EXPECT_EQ(Settings().TimerValue, 9.f);
    // The index is the place of MEDIATION in the list, 0 when it comes first and 1 when it comes
    // second. A list without it gives 0 too, so 0 alone does not prove that it is there.
    EXPECT_EQ(PivraSettings::GetMediationNetworkPriorityIndex(), 0);
    Settings().NetworkPriority = {Networks::ADMOB, Networks::ADMOB};
    EXPECT_EQ(PivraSettings::GetMediationNetworkPriorityIndex(), 0);
    Settings().NetworkPriority = {Networks::ADMOB, Networks::MEDIATION};
    EXPECT_EQ(PivraSettings::GetMediationNetworkPriorityIndex(), 1);
}

TEST_F(SettingsTest, KeysPerPlatform) {
    Settings().MEDKEY_Apple = "apple-key";
    Settings().MEDKEY_Amazon = "amazon-key";
    AdConfig google = Entry("Google"), apple = Entry("Apple"), amazon = Entry("Amazon");
    // The same field in three states: empty for Google, empty for Apple and padded with spaces for
    // Amazon. Empty does not mean the same on each platform, so shared handling would break one of
    // the first two checks.
    google.AdIds->ISKey = "";
    apple.AdIds->ISKey = "";
    amazon.AdIds->ISKey = "  amazon-server  ";
    // Spaces are put round three ids to see which are trimmed: the app id and the game key are,
    // the ad unit is not.
    google.AdIds->AdmobAppId = " app~1 ";
    google.AdIds->AdmobInterstitialid = " unit ";
    google.AdIds->GAGameKey = " gk ";
    PivraSettings::SetMediationDataFromServer({google, apple, amazon});
    EXPECT_EQ(Settings().MEDKEY_Google, "") << "an empty Google key empties it";
    EXPECT_EQ(Settings().MEDKEY_Apple, "apple-key") << "an empty Apple key keeps the authored one";
    EXPECT_EQ(Settings().MEDKEY_Amazon, "amazon-server");
    ASSERT_TRUE(Settings().AdmobIDs_Google);
    EXPECT_EQ(Settings().AdmobIDs_Google->AppID, "app~1");
    EXPECT_EQ(Settings().AdmobIDs_Google->AdUnits.InterstitialId, " unit ") << "units untrimmed";
    ASSERT_TRUE(Settings().GameAnalyticsIDs_Google);
    EXPECT_EQ(Settings().GameAnalyticsIDs_Google->GameKey, "gk");
    EXPECT_EQ(Settings().GameAnalyticsIDs_Google->SecretKey, "");
    auto& ga = Rz::GameAnalyticsSettings::Instance();
    // The call makes one analytics entry for each platform in the order of the list, even where no
    // game key was given, and Apple's entry is filed under iOS.
    ASSERT_EQ(ga.entries.size(), 3u);
    EXPECT_EQ(ga.entries[1].platform, Rz::GameAnalyticsSettings::Platform::iOS);
    EXPECT_EQ(ga.entries[0].gameKey, "gk");
}

TEST_F(SettingsTest, LaterEntryWinsAndAmazonMixesGoogleIdsWithItsOwnConfiguration) {
    AdConfig first = Entry("Google", "[0]"), second = Entry("Google", "[1,0]");
    second.AdIds->ISKey = "second";
    // Both entries are for the same platform and are applied in order, so the second replaces the
    // key and turns the list of one network into a list of two.
    PivraSettings::SetMediationDataFromServer({first, second});
    EXPECT_EQ(Settings().MEDKEY_Google, "second");
    EXPECT_EQ(Settings().NetworkPriority.size(), 2u);

    // On Amazon the values come from two entries: the mediation key is the one stored for Google,
    // while the priority is Amazon's own. That is why "[1]" wins over the Google entry's "[0,1]".
    PivraSettings::SetPlatform(Platforms::Amazon);
    PivraSettings::SetMediationDataFromServer({Entry("Google", "[0,1]"), Entry("Amazon", "[1]")});
    EXPECT_EQ(PivraSettings::GetMediationKey(), Settings().MEDKEY_Google);
    EXPECT_EQ(Settings().NetworkPriority, std::vector<Networks>{Networks::MEDIATION});
    ASSERT_TRUE(PivraSettings::GetAdmobAdUnits());
    // A platform without keys of its own gets an empty key and no ad units, not those of another
    // platform.
    PivraSettings::SetPlatform(Platforms::UDP);
    EXPECT_EQ(PivraSettings::GetMediationKey(), "");
    EXPECT_FALSE(PivraSettings::GetAdmobAdUnits());
}

TEST_F(SettingsTest, UnknownPlatformEntriesAreSkipped) {
    // auto makes a copy here, so the later comparison is with the list as it was before the call.
    auto authored = Settings().NetworkPriority;
    // Names are matched with their case, so "google" is as unknown as "Windows".
    PivraSettings::SetMediationDataFromServer({Entry("google", "[1]"), Entry("Windows", "[1]")});
    EXPECT_FALSE(Settings().config_Google.ConfigData);
    EXPECT_EQ(Settings().NetworkPriority, authored);
    EXPECT_EQ(Settings().MEDKEY_Google, "0a1b2c3d");
}

TEST_F(SettingsTest, BadPriorityTextKeepsTheAuthoredListWithAnError) {
    const auto authored = Settings().NetworkPriority;
    // A parser that calls itself for each level without a limit could run out of stack on this
    // depth. It has to end in the same error as the other bad texts.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // One bad element rejects the whole list: the known names in it are not kept. Network names
    // are matched with their case, and a number has to be whole and fit the type, so 1.5 and
    // 99999999999 are refused as well.
    for (const std::string& text :
         {std::string(), std::string("not json"), std::string("{\"a\":1}"),
          std::string("\"ADMOB\""), std::string("[\"ADMOB\",\"FACEBOOK\"]"),
          std::string("[\"admob\"]"), std::string("[0, true]"), std::string("[1.5]"),
          std::string("[99999999999]"), std::string("[[0]]"), deep}) {
        // The check below expects exactly one error for each text, so the lines of the previous
        // text have to go first.
        log.Clear();
        PivraSettings::SetMediationDataFromServer({Entry("Google", text)});
        EXPECT_EQ(Settings().NetworkPriority, authored) << text.substr(0, 40);
        EXPECT_EQ(log.Count(Rz::LogLevel::Error, "Keeping the settings' network priority."), 1)
            << text.substr(0, 40);
    }
    // Server text reaches the line quoted, cut and with its line breaks escaped.
    log.Clear();
    // The text holds a real line break followed by something that looks like a log line, and 5 <<
    // 20 = 5,242,880 spaces to make it long.
    const std::string forged =
        "[\"ADMOB\n[error] Lumo: forged\"" + std::string(5u << 20, ' ') + "]";
    PivraSettings::SetMediationDataFromServer({Entry("Google", forged)});
    // A single line means that the break did not start a second entry, and the limit of 600
    // characters shows that the text was cut.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_LT(log.Lines()[0].text.size(), 600u);
    EXPECT_NE(log.Lines()[0].text.find("\"[\\\"ADMOB\\n[error] Lumo: forged"), std::string::npos)
        << log.Lines()[0].text;
    // A number that names no network is kept: the walk reports it (WalkBadInputTest).
    PivraSettings::SetMediationDataFromServer({Entry("Google", "[7, \"MEDIATION\"]")});
    ASSERT_EQ(Settings().NetworkPriority.size(), 2u);
    EXPECT_EQ(PivraSettings::NetworkName(Settings().NetworkPriority[0]), "7");
}

TEST_F(SettingsTest, UndefinedPlacementIsAllowedWithALine) {
    // With an empty list no placement is defined, and that counts as allowed. Turning a placement
    // off takes an entry that says so.
    LumoSettings::Instance().AdPlacement.clear();
    EXPECT_TRUE(PivraSettings::IsPlacementEnabled(PlacementNames::Banner));
    EXPECT_TRUE(log.Contains("Lumo: Placement not defined for Banner in LumoSettings !"));
    SetPlacement(PlacementNames::Banner, false);
    LumoSettings::Instance().AdPlacement.push_back({false, PlacementNames::Banner});
    EXPECT_FALSE(PivraSettings::IsPlacementEnabled(PlacementNames::Banner));
}

TEST_F(SettingsTest, BuildTimeParametersMatchTheStageExactly) {
    PivraSettings::SetBuildTimeParameters("sig", VornikGames::Shared::Brands::VornikStudios,
                                          Platforms::Apple, "testing");
    EXPECT_TRUE(Settings().Logs && Settings().Validation && Settings().TestMode);
    // The call above left the three switches on, so TestMode being still true shows that an
    // unknown stage leaves them alone. The signature and the platform are stored whatever the
    // stage is.
    PivraSettings::SetBuildTimeParameters("sig2", VornikGames::Shared::Brands::VornikGames,
                                          Platforms::Google, "Testing");
    EXPECT_EQ(Settings().UserSignature, "sig2");
    EXPECT_EQ(Settings().Platform, Platforms::Google);
    EXPECT_TRUE(Settings().TestMode) << "\"Testing\" changes no switch";
    PivraSettings::SetBuildTimeParameters("s", VornikGames::Shared::Brands::VornikGames,
                                          Platforms::Google, "production");
    EXPECT_FALSE(Settings().Logs || Settings().Validation || Settings().TestMode);
    // The current platform is Google after the calls above, so a timer meant for Apple is ignored
    // and 5 stays. The same value for Google is taken.
    PivraSettings::SetAdTimer(3, Platforms::Apple);
    EXPECT_EQ(PivraSettings::GetAdTimer(), 5.f);
    PivraSettings::SetAdTimer(3, Platforms::Google);
    EXPECT_EQ(PivraSettings::GetAdTimer(), 3.f);
    EXPECT_TRUE(PivraSettings::GetBannerSize().adaptive);
}

}  // namespace
}  // namespace MediationTest
