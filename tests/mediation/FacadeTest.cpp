// The game's facades over the mediation (AdsManager, EventsManager), the panel components,
// and the analytics dispatch as a recording adapter sees it.

#include "mediation/PivraAnalyticsAdapter.h"
#include "platform/sdk/Smartlook.h"
#include "project/AdsManager.h"
#include "project/EventsManager.h"
#include "project/MrecShow.h"
#include "project/checkRewardedAD.h"
#include "tests/mediation/MediationTestSupport.h"

namespace MediationTest {
namespace {

// Checks the static facades the game calls, AdsManager and EventsManager, from before the
// mediation exists to a full start. Analytics calls travel from the facade through the mediation
// to two recording adapters, which append tagged lines to the one list returned here, so a test
// can compare content and order across both. That list, the analytics hooks and the Smartlook
// record are shared by the whole process; the fixture therefore resets them before each test and
// removes its hooks afterwards.
std::vector<std::string>& Received() {
    static std::vector<std::string> events;
    return events;
}

// Stands in for the GameAnalytics adapter. Each override writes its tag, the kind of event and the
// name exactly as received, so any change of letter case seen in the list was made before the
// adapter.
class RecordingAnalytics : public PivraAnalyticsAdapter {
    RZ_COMPONENT(RecordingAnalytics)
  public:
    std::string tag = "ga";
    void GenericDesignEvent(const std::string& n) override {
        Received().push_back(tag + ":design:" + n);
    }
    void GenericProgressionStart(const std::string& n) override {
        Received().push_back(tag + ":start:" + n);
    }
    void GenericProgressionFail(const std::string& n) override {
        Received().push_back(tag + ":fail:" + n);
    }
    void InterstitialEvent(const std::string& t, const std::string& p) override {
        Received().push_back(tag + ":interstitial:" + t + ":" + p);
    }
};

// Inherits the recording and changes only the tag. Being a RecordingAnalytics too, it also turns
// up in searches for the base type.
class RecordingFirebase : public RecordingAnalytics {
    RZ_COMPONENT(RecordingFirebase)
  public:
    RecordingFirebase() { tag = "fb"; }
};

class FacadeTest : public Fixture {
  protected:
    FacadeTest() {
        Received().clear();
        Rz::Smartlook::ResetForTests();
        // Each hook is a pair of functions: the first looks for an adapter already on the object,
        // the second adds one.
        PivraAnalyticsAdapter::GameAnalytics = {
            [](Rz::GameObject& go) -> PivraAnalyticsAdapter* {
                // A plain search for the base type could return the Firebase recorder, and the
                // GameAnalytics slot would then write "fb" lines. Derived instances are skipped
                // for that reason.
                for (auto* a : go.GetComponents<RecordingAnalytics>())
                    if (!dynamic_cast<RecordingFirebase*>(a)) return a;
                return nullptr;
            },
            [](Rz::GameObject& go) -> PivraAnalyticsAdapter* {
                return go.AddComponent<RecordingAnalytics>();
            }};
        PivraAnalyticsAdapter::Firebase = {[](Rz::GameObject& go) -> PivraAnalyticsAdapter* {
                                               return go.GetComponent<RecordingFirebase>();
                                           },
                                           [](Rz::GameObject& go) -> PivraAnalyticsAdapter* {
                                               return go.AddComponent<RecordingFirebase>();
                                           }};
        SetPlacement(PlacementNames::AppOpen, false);
    }
    // The hooks are static and would outlive the test, so they are emptied for whatever runs next.
    ~FacadeTest() override {
        PivraAnalyticsAdapter::GameAnalytics = {};
        PivraAnalyticsAdapter::Firebase = {};
    }
};

// With no mediation object, ad calls must return without effect and the reward query must answer
// false. The progression event is dropped as well, before it gets as far as Smartlook.
TEST_F(FacadeTest, EverythingIsSafeBeforeTheMediationExists) {
    EXPECT_FALSE(MediationAds::IsPivraAvailable());
    EXPECT_TRUE(log.Contains("Pivra: Instance Not Available !"));
    AdsManager::ShowBanner();
    AdsManager::ShowRewardedVideo("FreeCoins");
    AdsManager::PauseBackgroundAds();
    EXPECT_FALSE(AdsManager::IsRewardVideoAvailable());
    EventsManager::GenericProgressionStart("mode_1_gameplay_start");
    EXPECT_TRUE(Rz::Smartlook::TrackedEvents().empty());
}

// The object exists but Initialize was never called. Ads count this as not available, while events
// are already accepted.
TEST_F(FacadeTest, NotYetInitialisedIsAWarningAndTheCallIsDropped) {
    Pivra& p = MakePivra();
    (void)p;
    log.Clear();
    EXPECT_FALSE(MediationAds::IsPivraAvailable());
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "Lumo: Instance Not Available !"), 1);
    EXPECT_TRUE(MediationEvents::IsPivraAvailable()) << "events do not wait for the networks";
}

// The return value says whether the placement is in the list, not whether an ad appeared. The
// first three rows return true with nothing on screen, the fourth returns false, and only the last
// opens an interstitial.
TEST_F(FacadeTest, ShowAdsAppliesTheSwitchesAndAnswersWhetherThePlacementIsDefined) {
    StartReady();
    runner.RunSeconds(2);
    struct Case {
        bool adsOn, firstMode, placementOn, defined;
        const char* line;
        bool shows;
    } cases[] = {
        {false, true, true, true, "Ads are turned off for this Project !", false},
        {true, false, true, true, "Ads are turned off for this Project !", false},
        {true, true, false, true, "Ads are turned off for this Placement !", false},
        {true, true, true, false, "Placement not defined for LevelComplete in LumoSettings !",
         false},
        {true, true, true, true,
         "Show Advertisement Called ----------> Placement Name : LevelComplete", true},
    };
    for (const Case& c : cases) {
        log.Clear();
        CloseAll();
        // The last row needs an interstitial in stock, so each row gets three seconds for loading
        // after the overlays are closed.
        runner.RunSeconds(3);
        LumoSettings::Instance().EnableAdvertisements = c.adsOn;
        firstModePlayed = c.firstMode;
        auto& list = LumoSettings::Instance().AdPlacement;
        // The placement is removed and then added again only if the row defines it, so the list
        // holds one entry for it at most, with that row's switch.
        list.erase(std::remove_if(
                       list.begin(), list.end(),
                       [](auto& e) { return e.PlacementName == PlacementNames::LevelComplete; }),
                   list.end());
        if (c.defined) list.push_back({c.placementOn, PlacementNames::LevelComplete});
        EXPECT_EQ(AdsManager::ShowAds(PlacementNames::LevelComplete), c.defined) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << c.line << "\n" << log.Dump();
        EXPECT_EQ(OverlayFormat() == "Interstitial", c.shows) << c.line;
    }
}

// The facade logs its call without looking at the ads switch; the refusal comes from the layer
// below.
TEST_F(FacadeTest, BannerRequestGoesThroughEvenWithAdsOffAndTheLibraryRefuses) {
    StartReady({Networks::MEDIATION, Networks::ADMOB});
    LumoSettings::Instance().EnableAdvertisements = false;
    AdsManager::ShowBanner();
    EXPECT_TRUE(log.Contains("Show Banner Called ----------> Default"));
    EXPECT_TRUE(log.Contains("Banner ads cannot be shown. Ads enabled: False"));
}

TEST_F(FacadeTest, CrossPromotionOffWritesNothing) {
    StartReady();
    LumoSettings::Instance().EnableCrossPromo = false;
    log.Clear();
    AdsManager::ShowSpotlightVideo();
    AdsManager::HideSpotlightVideo();
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// The expected list fixes three things: GameAnalytics hears each event before Firebase, names are
// lower-cased on the way, and the fail name for Firebase is the one exception that keeps its
// capitals. App state 0 is recorded as "background", and showing an ad records an interstitial
// event with its placement.
TEST_F(FacadeTest, DispatchLowerCasesAndHandsFirebaseTheFailNameUnchanged) {
    Pivra& p = StartReady();
    runner.RunSeconds(1);
    ASSERT_TRUE(p._GameAnalytics);
    ASSERT_TRUE(p._Firebase);
    // Anything recorded during the start is thrown away, so the comparison covers only the calls
    // below.
    Received().clear();
    EventsManager::GenericDesignEvent("MainMenu");
    EventsManager::GenericProgressionStart("Mode_2_Gameplay_Start");
    EventsManager::GenericProgressionFail("Mode_2_Gameplay_Failed");
    EventsManager::PlayButtonEvent();
    p.OnAppStateChange(0);
    AdsManager::ShowAds(PlacementNames::LevelFailed);
    EXPECT_EQ(Received(),
              (std::vector<std::string>{
                  "ga:design:mainmenu", "fb:design:mainmenu", "ga:start:mode_2_gameplay_start",
                  "fb:start:mode_2_gameplay_start", "ga:fail:mode_2_gameplay_failed",
                  "fb:fail:Mode_2_Gameplay_Failed", "ga:design:play_btn", "fb:design:play_btn",
                  "ga:design:background", "fb:design:background",
                  "ga:interstitial:show:levelfailed", "fb:interstitial:show:levelfailed"}));
    // Of all these calls only the progression start reaches Smartlook, and with its original
    // capitals.
    EXPECT_EQ(Rz::Smartlook::TrackedEvents(), std::vector<std::string>{"Mode_2_Gameplay_Start"});
}

// MrecShow works as the panel turns on and off: adding it to an active panel slows time at once,
// before any frame runs, and switching the panel off restores the default scale and hides the
// rectangle.
TEST_F(FacadeTest, PanelComponentsFollowTheirPanel) {
    StartReady();
    runner.RunSeconds(2);
    LumoSettings::Instance().PauseTimeScale = 0.01f;
    Rz::GameObject& panel = Rz::GameObject::Create("PausePanel");
    panel.AddComponent<MrecShow>();
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), 0.01f);
    runner.RunSeconds(100);  // one game second at the pause scale
    EXPECT_TRUE(Pivra::Instance()->IsMRECBannerShowing());
    panel.SetActive(false);
    EXPECT_FLOAT_EQ(Rz::Time::TimeScale(), LumoSettings::GetDefaultTimeScale());
    EXPECT_FALSE(Pivra::Instance()->IsMRECBannerShowing());

    // Leaves the button without a rewarded video from any side: AdMob is the only network listed,
    // its held ad is dropped and a new load cannot fill. The button must then switch itself off as
    // soon as the component is added.
    Settings().NetworkPriority = {Networks::ADMOB};
    Rz::SandboxAds::Settings().admob.rewarded.fillRate = 0;
    Pivra::Instance()->AdMob()->rewardedAd.reset();
    Rz::GameObject& button = Rz::GameObject::Create("FreeCoinsButton");
    button.AddComponent<checkRewardedAD>();
    EXPECT_FALSE(button.ActiveSelf());
}

}  // namespace
}  // namespace MediationTest
