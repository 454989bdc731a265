// A level won through the level controller's result routine asks for the "LevelComplete"
// interstitial through the ad facade, and the mediation shows it from the first network.

#include "core/CoreServices.h"
#include "mediation/MediationRegistration.h"
#include "mediation/MediationServices.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/mediation/MediationTestSupport.h"

namespace {

// Joins the level fixture to the real mediation: a level is won by adding score, and the
// interstitial must follow from the controller's own result routine, with no direct call to the ad
// facade here. Since the base is the level fixture and not the mediation one, the constructor
// repeats the component registration, keys, ad units and network order itself, and provides
// MediationAds as the ads service.
class LevelResultTest : public LevelTest::LevelFixture {
  protected:
    LevelResultTest() {
        Rz::RegisterUiComponents();
        RegisterMediationComponents();
        Rz::Prefs::Reload();
        auto settings = std::make_unique<PivraSettings>();
        settings->MEDKEY_Google = "0a1b2c3d";
        PivraSettings::AdMobIDs ids("ca-app-pub-0~0");
        ids.AdUnits = {"banner", "appopen", "mrec", "interstitial", "rewarded"};
        settings->AdmobIDs_Google = ids;
        settings->NetworkPriority = {VornikGames::Shared::Networks::ADMOB,
                                     VornikGames::Shared::Networks::MEDIATION};
        PivraSettings::SetInstance(std::move(settings));
        InstallCoreServices(Game::GameServices::Of(engine));  // the player's progress
        // Ads through the mediation itself.
        Game::GameServices::Of(engine).Provide<Game::IAdsService>(std::make_shared<MediationAds>());
    }
    // Shuts the engine down while the base fixture's members still exist, as a derived destructor
    // runs first.
    ~LevelResultTest() override { engine.Shutdown(); }
};

TEST_F(LevelResultTest, WinningAChaserLevelShowsTheLevelCompleteInterstitial) {
    auto& lumo = VornikGames::Lumo::Settings::LumoSettings::Instance();
    lumo.EnableAdvertisements = true;
    // With the app-open left on, the wait for an overlay further down could stop at that ad
    // instead of the interstitial.
    for (auto& p : lumo.AdPlacement)
        if (p.PlacementName == LevelTest::PlacementNames::AppOpen) p.Use = false;
    Pivra& pivra = *Rz::GameObject::Create("Pivra").AddComponent<Pivra>();
    pivra.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return pivra.IsInitialized(); }, 5)) << log.Dump();
    // Ready networks do not yet hold an ad; without this time the win could come before the
    // interstitial is loaded.
    runner.RunSeconds(2);  // the one-time loads answer

    OpenMode(LevelTest::GameMode::RerizorChaser);
    save().FirstModePlayed = true;
    gc->InitializeTargetScore();
    // The bound turns a level that never ends into a failed assertion instead of a hang; the loop
    // stops as soon as the game has ended.
    for (int i = 0; i < 1750 && !gc->IsGameEnd(); ++i)
        gc->AddScore();
    ASSERT_TRUE(gc->IsGameEnd());
    // The result routine plays out over frames, so the ad is awaited for up to 30 s of engine time
    // and not expected at once.
    ASSERT_TRUE(runner.RunUntil([] { return Rz::SandboxAds::ActiveOverlay() != nullptr; }, 30))
        << log.Dump();
    EXPECT_EQ(Rz::SandboxFormatName(Rz::SandboxAds::ActiveOverlay()->format),
              std::string("Interstitial"));
    EXPECT_TRUE(
        log.Contains("Show Advertisement Called ----------> Placement Name : LevelComplete"));
    EXPECT_TRUE(log.Contains("Showing Interstitial for network: ADMOB"));
    Rz::SandboxAds::CloseActiveOverlay();
}

}  // namespace
