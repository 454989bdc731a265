// The mediation inspector and the report it shares with --mediation-report: opened by F9 and by
// the hidden tap pattern, showing the live state, forcing a show; the report as one JSON line.

#include <nlohmann/json.hpp>

#include "mediation/MediationInspector.h"
#include "mediation/MediationReport.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlatformModules.h"
#include "tests/mediation/MediationTestSupport.h"

namespace MediationTest {
namespace {

// Drives the mediation inspector through injected keys, touches and button callbacks, and parses
// the JSON line of the report. The app-open placement is switched off in the fixture, so no
// full-screen ad comes up by itself and the formats are requested as soon as the networks are
// ready. The tests bring the library up with StartReady and then run a few seconds so that the
// loads have answered before the state is read.
class InspectorTest : public Fixture {
  protected:
    InspectorTest() {
        Rz::InstallHeadlessModules(engine);
        SetPlacement(PlacementNames::AppOpen, false);
    }
    // Press and release are injected in separate frames, so the input code sees each phase in a
    // frame of its own.
    void Tap(Rz::Vec2 at) {
        Rz::Input::InjectTouch(1, at, Rz::TouchPhase::Began);
        runner.RunFrames(1);
        Rz::Input::InjectTouch(1, at, Rz::TouchPhase::Ended);
        runner.RunFrames(1);
    }
};

TEST_F(InspectorTest, KeyAndHiddenTapsToggleItAndItShowsTheLiveState) {
    // Set before the start because the loads begin there; a fill rate of 0 makes the rewarded load
    // fail, which gives the error text looked for below.
    Rz::SandboxAds::Settings().admob.rewarded.fillRate = 0;
    StartReady();
    runner.RunSeconds(3);
    MediationInspector* inspector = MediationInspector::Ensure();
    ASSERT_NE(inspector, nullptr);
    EXPECT_FALSE(inspector->IsOpen());
    // The key is held for one frame and released in the next, leaving it up for the taps that
    // follow.
    Rz::Input::InjectKey(Rz::KeyCode::F9, true);
    runner.RunFrames(1);
    Rz::Input::InjectKey(Rz::KeyCode::F9, false);
    runner.RunFrames(1);
    ASSERT_TRUE(inspector->IsOpen());
    EXPECT_NE(inspector->Shown().find("ADMOB     Rewarded"), std::string::npos)
        << inspector->Shown();
    EXPECT_NE(inspector->Shown().find("error: load failed"), std::string::npos);
    EXPECT_NE(inspector->Shown().find("MEDIATION do_not_sell=false"), std::string::npos);

    for (int i = 0; i < 4; ++i)
        Tap({20, 700});  // top left (origin bottom left)
    EXPECT_TRUE(inspector->IsOpen()) << "four taps are not the pattern";
    // The fifth tap in the corner completes the pattern. The inspector was open, so it closes: the
    // taps toggle just as the key does.
    Tap({20, 700});
    EXPECT_FALSE(inspector->IsOpen());
    for (int i = 0; i < 5; ++i)
        Tap({640, 360});
    EXPECT_FALSE(inspector->IsOpen()) << "taps elsewhere do nothing";
}

TEST_F(InspectorTest, ItsButtonForcesAShow) {
    Pivra& p = StartReady({Networks::ADMOB});
    runner.RunSeconds(3);
    MediationInspector::OpenAtStart();
    runner.RunFrames(1);
    Rz::Button* force = nullptr;
    // The button is found by its object's name, so renaming it in the inspector breaks this test.
    for (auto* b : Rz::FindObjectsOfType<Rz::Button>())
        if (b->GetGameObject().Name() == "Force Interstitial") force = b;
    ASSERT_NE(force, nullptr);
    // Calls the handler directly, without a touch. No frame runs before the overlay is checked, so
    // the show must happen within the call.
    force->onClick.Invoke();
    EXPECT_EQ(OverlayFormat(), "Interstitial");
    EXPECT_TRUE(p.CurrentShow().active);
}

TEST_F(InspectorTest, ReportIsOneLineOfJsonWithEveryNetworkAndFormat) {
    Pivra& p = StartReady();
    runner.RunSeconds(3);
    const std::string line = MediationReport::Line(p);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    auto json = nlohmann::json::parse(line);
    const auto& m = json.at("mediation");
    EXPECT_TRUE(m.at("initialized").get<bool>());
    EXPECT_EQ(m.at("formats").size(), 10u) << "two networks, five formats";
    EXPECT_EQ(m.at("consent").at("stored").get<int>(), 1);
    EXPECT_EQ(m.at("consent").at("told").at("MEDIATION do_not_sell"), "false");
    EXPECT_EQ(m.at("switches").at("ads"), "on");
    // Added up over both networks: a total of 1 means that one of them filled its interstitial
    // once and the other not at all.
    int interstitialFills = 0;
    for (const auto& f : m.at("formats"))
        if (f.at("format") == "Interstitial") interstitialFills += f.at("fills").get<int>();
    EXPECT_EQ(interstitialFills, 1);
}

}  // namespace
}  // namespace MediationTest
