// The analytics fan-out: every dispatch operation's names and parameters as each service
// receives them (read back from the stand-ins' JSON-lines files) and the adapters' log lines;
// the start's "first_open" and "app_start"; events raised before the start; a failed
// dependency check.

#include "tests/analytics/AnalyticsTestSupport.h"

namespace AnalyticsTest {
namespace {

using Strings = std::vector<std::string>;

class FanOutTest : public Fixture {};

// Each row of the table raises one event and lists what both services must receive. The two event
// lists have to match completely, while the log lines only need to appear somewhere in the log; a
// row with no lines leaves the log unchecked.
TEST_F(FanOutTest, EachDispatchReachesBothServicesWithItsNamesParametersAndLogLines) {
    Pivra& p = StartAnalytics();
    // Lets the start's own events and log lines pass before the first row clears the files.
    runner.RunSeconds(0.5);
    Rz::LevelPlay::ImpressionData impression;
    impression.adNetwork = "admob";
    impression.instanceName = "Bidding";
    impression.adUnit = "interstitial";
    impression.revenue = 0.0125;
    impression.allData = R"({"adNetwork":"admob"})";
    // The copies differ from the first only in their revenue: one has none at all, the other
    // reports 0. The rows at the end of the table show that the two must stay distinct.
    Rz::LevelPlay::ImpressionData noRevenue = impression, zeroRevenue = impression;
    noRevenue.revenue.reset();
    zeroRevenue.revenue = 0.0;
    // The impression event as the second service receives it, up to its value.
    const std::string impressionEvent =
        R"(ad_impression {"ad_platform":"ironSource","ad_source":"admob",)"
        R"("ad_unit_name":"Bidding","ad_format":"interstitial","currency":"USD")";
    // The rows fix how names change on the way. Event names are lower-cased for both services,
    // except that a generic fail keeps its capitals in the second one. A shown ad gives two
    // events, "banner_show" and "banner_show_generic", while a failed or clicked one gives only
    // the name with the placement.
    struct Case {
        const char* what;
        std::function<void()> call;
        // An indexed start carries its number as a score in the first service, while complete and
        // fail put it in the id, as in "progression:Complete:level:4". The second service receives
        // "level_end" for both complete and fail, so only the first tells them apart.
        Strings ga, fb, lines;
    } cases[] = {
        {"design",
         [&] { p.GenericDesignEvent("Shop_Open"); },
         {"design:shop_open"},
         {"shop_open"},
         {"Pivra: GameAnalytics: Design Event -> Event Name : shop_open",
          "Pivra: Firebase: Design Event -> Event Name : shop_open"}},
        {"play button", [&] { p.PlayButtonEvent(); }, {"design:play_btn"}, {"play_btn"}, {}},
        {"generic start",
         [&] { p.GenericProgressionStart("Mode_2_Gameplay_Start"); },
         {"design:mode_2_gameplay_start"},
         {"mode_2_gameplay_start"},
         {"GameAnalytics: Progression Start Event -> Event Name : mode_2_gameplay_start",
          "Firebase: Progression Start Event -> Event Name : mode_2_gameplay_start"}},
        {"generic complete",
         [&] { p.GenericProgressionComplete("mode_2_gameplay_complete"); },
         {"design:mode_2_gameplay_complete"},
         {"mode_2_gameplay_complete"},
         {"GameAnalytics: Progression Complete Event -> Event Name : mode_2_gameplay_complete",
          "Firebase: Progression Complete Event -> Event Name : mode_2_gameplay_complete"}},
        {"generic fail: only the first service gets it lower-cased",
         [&] { p.GenericProgressionFail("Mode_3_Gameplay_Failed_2"); },
         {"design:mode_3_gameplay_failed_2"},
         {"Mode_3_Gameplay_Failed_2"},
         {"GameAnalytics: Progression Fail Event -> Event Name : mode_3_gameplay_failed_2",
          "Firebase: Progression Fail Event -> Event Name : Mode_3_Gameplay_Failed_2"}},
        {"indexed start",
         [&] { p.ProgressionStart("Level", 3); },
         {"progression:Start:level score=3"},
         {R"(level_start {"level":3})"},
         {"GameAnalytics: Progression Event -> Event Name : level | Value : 3",
          "Firebase: Progression Event -> Event Name : level | Value : 3"}},
        {"indexed complete",
         [&] { p.ProgressionComplete("Level", 4); },
         {"progression:Complete:level:4"},
         {R"(level_end {"level":4})"},
         {}},
        {"indexed fail",
         [&] { p.ProgressionFail("level", 5); },
         {"progression:Fail:level:5"},
         {R"(level_end {"level":5})"},
         {}},
        {"resource gained",
         [&] { p.ResourceAddedEvent("coins", 100, "reward", "level"); },
         {"resource:Source:coins:reward:level amount=100.0"},
         {R"(earn_virtual_currency {"level":100.0})"},
         {"GameAnalytics: Resource Event -> Currency : coins | Amount : 100 | Resource Type : "
          "reward | Item Id : level",
          "Firebase: Resource Gained Event -> Item Id : level | Amount : 100"}},
        {"resource spent",
         [&] { p.ResourceSpentEvent("gems", 2.5f, "store", "car_3"); },
         {"resource:Sink:gems:store:car_3 amount=2.5"},
         {R"(spend_virtual_currency {"car_3":2.5})"},
         {"Firebase: Resource Spent Event -> Item Id : car_3 | Amount : 2.5"}},
        {"banner shown",
         [&] { p.BannerEvent("show", "Generic"); },
         {"design:banner_show", "design:banner_show_generic"},
         {"banner_show", "banner_show_generic"},
         {"GameAnalytics: Ad Show Event -> Ad Network : mediation | Ad Type : Banner | Ad "
          "Placement : generic",
          "Firebase: Ad show Event -> Ad Network : Mediation | Ad Type : Banner | Ad Placement "
          ": generic"}},
        {"banner failed",
         [&] { p.BannerEvent("fail", "generic"); },
         {"design:banner_fail_generic"},
         {"banner_fail_generic"},
         {"GameAnalytics: Ad FailedShow Event -> Ad Network : mediation | Ad Type : Banner"}},
        {"medium rectangle click",
         [&] { p.MRECEvent("click", "generic"); },
         {"design:mrec_click_generic"},
         {"mrec_click_generic"},
         {"GameAnalytics: Ad Loaded Event -> Ad Network : \"mediation\" | Ad Type : MREC | Ad "
          "Placement : generic",
          "Firebase: Ad click Event -> Ad Network : AdMob | Ad Type : MREC"}},
        {"interstitial failed",
         [&] { p.InterstitialEvent("fail", "LevelComplete"); },
         {"design:interstitial_fail_levelcomplete"},
         {"interstitial_fail_levelcomplete"},
         {"Firebase: Ad fail Event -> Ad Network : Mediation | Ad Type : Interstitial | Ad "
          "Placement : levelcomplete"}},
        {"app-open shown",
         [&] { p.AppOpenEvent("show", "Background"); },
         {"design:appopen_show", "design:appopen_show_background"},
         {"appopen_show", "appopen_show_background"},
         {"Firebase: Ad show Event -> Ad Network : AdMob | Ad Type : AppOpen | Ad Placement : "
          "background"}},
        {"rewarded shown",
         [&] { p.RewardedVideoEvent("show", "FreeCoins"); },
         {"design:rewardedvideo_show", "design:rewardedvideo_show_freecoins"},
         {"rewardedvideo_show", "rewardedvideo_show_freecoins"},
         {"GameAnalytics: Ad Show Event -> Ad Network : mediation | Ad Type : RewardedVideo"}},
        {"cross-promotion displayed",
         [&] { p.VornikAdDisplayed("Sky Racer"); },
         {"ads:show:video:VornikAd:Sky Racer"},
         {R"(ad_impression {"vornikad_impression":"Sky Racer"})"},
         {"GameAnalytics: VornikAds Event -> App Name : Sky Racer",
          "Firebase: VornikAds Display Event -> App Name : Sky Racer"}},
        {"cross-promotion clicked",
         [&] { p.VornikAdClicked("Sky Racer"); },
         {"ads:clicked:video:VornikAd:Sky Racer"},
         {R"(ad_impression {"vornikad_click":"Sky Racer"})"},
         {"Firebase: VornikAds Click Event -> App Name : Sky Racer"}},
        {"impression data: the second service only",
         [&] { p.IronsourceImpressionDataEvent(impression); },
         {},
         {impressionEvent + R"(,"value":0.0125})"},
         {R"(Firebase: Impression Data Event -> Impression Data : {"adNetwork":"admob"})",
          R"(Firebase: Impression Data Event -> IronSource Impression Data : {"adNetwork")"}},
        {"impression without a revenue: no value rather than a false 0",
         [&] { p.IronsourceImpressionDataEvent(noRevenue); },
         {},
         {impressionEvent + "}"},
         {"Firebase: Impression Data Event -> IronSource Impression Data : "}},
        {"impression with a revenue of 0 reported: a real 0",
         [&] { p.IronsourceImpressionDataEvent(zeroRevenue); },
         {},
         {impressionEvent + R"(,"value":0.0})"},
         {}},
    };
    for (const Case& c : cases) {
        // Files and log are emptied for each row, so the comparisons below see that row's output
        // alone and a row doesn't depend on the ones before it.
        ClearEventFiles();
        log.Clear();
        // No frame runs between this call and the reads below, so both services must have written
        // their events by the time it returns.
        c.call();
        // Comparing whole lists checks number and order too, and an empty expected list proves
        // that the service received nothing, as for the impression rows.
        EXPECT_EQ(GaEvents(), c.ga) << c.what;
        EXPECT_EQ(FbEvents(), c.fb) << c.what;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(log.Contains(line)) << c.what << ": " << line << "\n" << log.Dump();
    }
}

// Only the first service gets "first_open"; the second starts with "app_start" alone. The second
// half repeats the start on the same installation.
TEST_F(FanOutTest, FirstOpenOncePerInstallationAndAppStartOncePerStartToEachService) {
    StartAnalytics();
    runner.RunSeconds(0.2);
    EXPECT_EQ(GaEvents(), (Strings{"design:first_open", "design:app_start"}));
    EXPECT_EQ(FbEvents(), (Strings{"app_start"}));
    EXPECT_EQ(Rz::Prefs::GetInt("first_open"), 1);
    EXPECT_TRUE(log.Contains("Pivra: Firebase Initialized"));

    // The next start on this installation (the stored key is what decides).
    ClearEventFiles();
    Rz::Prefs::Reload();
    // Only the first service's adapter is started again, directly and without the mediation. With
    // "first_open" already stored as 1, it sends "app_start" and nothing else.
    Rz::GameObject::Create("NextStart").AddComponent<Pivra_GameAnalytics>()->Initialize();
    EXPECT_EQ(GaEvents(), (Strings{"design:app_start"}));
}

// Events raised before Initialize are held and passed on once the adapters exist. Holding them
// matters because the game raises events, such as the splash screen's, before the mediation is up.
TEST_F(FanOutTest, EventsBeforeTheStartArriveInOrderOnceTheAdaptersStart) {
    Pivra& p = MakePivra();
    p.GenericDesignEvent("SplashScreen");
    p.ProgressionStart("Mode_1", 1);
    p.GenericProgressionFail("Mode_1_Failed");
    EXPECT_TRUE(GaEvents().empty());
    EXPECT_TRUE(FbEvents().empty());
    EXPECT_FALSE(log.Contains("Design Event")) << "no adapter line before the start";

    p.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return p._GameAnalytics && p._Firebase; }, 10));
    // The start's own events come first, then the three held ones in the order they were raised.
    // They get the same treatment as direct events: "SplashScreen" is lower-cased for both
    // services, and the failed event keeps its capitals only in the second.
    EXPECT_EQ(GaEvents(), (Strings{"design:first_open", "design:app_start", "design:splashscreen",
                                   "progression:Start:mode_1 score=1", "design:mode_1_failed"}));
    EXPECT_EQ(FbEvents(), (Strings{"app_start", "splashscreen", R"(level_start {"mode_1":1})",
                                   "Mode_1_Failed"}));
    p.GenericDesignEvent("later");
    EXPECT_EQ(GaEvents().back(), "design:later") << "delivered once, then straight through";
    // One start event, three held ones and "later" make five; a second delivery of the held events
    // would give more.
    EXPECT_EQ(FbEvents().size(), 5u);
}

// When the queue is full, new events are dropped and the old ones stay, so the beginning of a
// session is what survives a late start.
TEST_F(FanOutTest, TheWaitingQueueIsBoundedAndKeepsTheEarliestEvents) {
    Pivra& p = MakePivra();
    // Ten more than the queue holds, so that the limit is certain to be passed.
    const int raised = static_cast<int>(Pivra::kPendingAnalytics) + 10;
    for (int i = 0; i < raised; ++i)
        p.GenericDesignEvent("e" + std::to_string(i));
    // One warning covers the whole wait; it isn't repeated for each event.
    EXPECT_EQ(log.Count(Rz::LogLevel::Warning, "Analytics not started yet"), 1);
    p.Initialize(std::nullopt, std::nullopt);
    ASSERT_TRUE(runner.RunUntil([&] { return p._GameAnalytics && p._Firebase; }, 10));
    Strings fb = FbEvents();
    // The extra one is "app_start", which the adapter sends itself and which takes no place in the
    // queue.
    ASSERT_EQ(fb.size(), Pivra::kPendingAnalytics + 1);
    // Index 0 holds "app_start", so the first held event is at 1. With room for N events, "e0" to
    // "e(N-1)" arrive and the ten after them are gone.
    EXPECT_EQ(fb[1], "e0");
    EXPECT_EQ(fb.back(), "e" + std::to_string(Pivra::kPendingAnalytics - 1));
}

TEST_F(FanOutTest, UnresolvedDependenciesAreAnErrorButEventsStillGoAndNoRemoteFetchStarts) {
    // Remote configuration is switched on so that the missing fetch below is due to the failed
    // dependency check and not to the setting.
    Settings().remoteConfig = true;
    Rz::SandboxAds::Settings().firebase.dependencyStatus = "UnavailableMissing";
    Pivra& p = StartAnalytics();
    // The fixture sets the fetch latency to 0.1, so a second is ample time for a fetch to show up
    // in the log.
    runner.RunSeconds(1);
    EXPECT_TRUE(
        log.Contains("Pivra: Could not resolve all Firebase dependencies: UnavailableMissing"));
    // StartAnalytics waits only for the adapter to exist, so it succeeds although the adapter
    // never reports itself initialized.
    EXPECT_FALSE(static_cast<Pivra_Firebase*>(p._Firebase.Get())->isInitialized);
    EXPECT_FALSE(log.Contains("Setting default values for Firebase remote config"));
    p.GenericDesignEvent("shop_exit");
    Strings fb = FbEvents();
    // Events don't depend on isInitialized: both the start's event and one raised after the failed
    // check are written.
    EXPECT_EQ(fb.front(), "app_start");
    EXPECT_EQ(fb.back(), "shop_exit");
}

}  // namespace
}  // namespace AnalyticsTest
