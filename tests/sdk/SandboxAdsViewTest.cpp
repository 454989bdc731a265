// The sandbox's on-screen objects: overlays with their close button, banners at their
// positions and the consent form, pressed as a player would.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/sdk/SandboxAdsView.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using Rz::SandboxAds;
using Rz::SandboxAdsView;
using Rz::Consent::ConsentPlatform;

// These tests put overlays or a consent form into the sandbox, let the runner step so that the
// view turns that state into buttons and texts, and then press the buttons by name. A press has to
// travel back into callbacks and sandbox state. Further frames let the view remove what is no
// longer shown.
class ViewTest : public ::testing::Test {
  protected:
    ViewTest() {
        SandboxAds::Reset();
        ConsentPlatform::ResetForTests();
        // The path is set first so that Reload and DeleteAll work on the temp folder and not on
        // the preferences in ordinary use. Wiping them keeps values of an earlier run out of the
        // test.
        Rz::DataFolder::SetPath(::testing::TempDir() + "rz-sdk-view");
        Rz::Prefs::Reload();
        Rz::Prefs::DeleteAll();
    }
    ~ViewTest() override {
        SandboxAds::Reset();
        ConsentPlatform::ResetForTests();
    }
    // Returns the first match, or null when there is none, which the tests also use to show that a
    // button is absent.
    Rz::Button* FindButton(const std::string& name) {
        for (auto* b : Rz::FindObjectsOfType<Rz::Button>())
            if (b->GetGameObject().Name() == name) return b;
        return nullptr;
    }
    Rz::Engine engine;
    Rz::HeadlessRunner runner{engine};
};

TEST_F(ViewTest, OverlayCloseButtonClosesTheAd) {
    int closed = 0;
    SandboxAds::OpenOverlay(Rz::SandboxNetwork::LevelPlay, Rz::SandboxFormat::Interstitial, "unit",
                            [&] { ++closed; });
    runner.RunFrames(1);
    ASSERT_NE(SandboxAdsView::Current(), nullptr);
    EXPECT_EQ(SandboxAdsView::Current()->Shown(), "overlay:1:0");
    Rz::Button* close = FindButton("Close");
    ASSERT_NE(close, nullptr);
    // The close callback runs inside Press, before another frame. The view catches up in the
    // frames below, so the button is then looked up again and the old pointer is left alone.
    close->Press();
    EXPECT_EQ(closed, 1);
    runner.RunFrames(2);
    EXPECT_EQ(SandboxAdsView::Current()->Shown(), "");
    EXPECT_EQ(FindButton("Close"), nullptr);
}

TEST_F(ViewTest, RewardedShowsItsCountdownAndTheCloseButtonAfterIt) {
    SandboxAds::OpenOverlay(
        Rz::SandboxNetwork::AdMob, Rz::SandboxFormat::Rewarded, "unit", [] {}, [] {});
    runner.RunFrames(1);
    EXPECT_EQ(FindButton("Close"), nullptr);
    bool sawCountdown = false;
    for (auto* t : Rz::FindObjectsOfType<Rz::Text>())
        if (t->text == "Reward in 5 s") sawCountdown = true;
    EXPECT_TRUE(sawCountdown);
    runner.RunSeconds(5.2);
    EXPECT_NE(FindButton("Close"), nullptr);
}

TEST_F(ViewTest, ConsentFormButtonsAnswerTheForm) {
    SandboxAds::Settings().consent.region = "gdpr";
    int iab = 0;
    ConsentPlatform::OnIabVendorConsent.Add([&](const Rz::Consent::ConsentChoice&) { ++iab; });
    ConsentPlatform::Start("p-SANDBOX1-TEST", false);
    runner.RunSeconds(1);
    ASSERT_TRUE(ConsentPlatform::FormVisible());
    Rz::Button* decline = FindButton("Decline");
    ASSERT_NE(decline, nullptr);
    // Declining still answers the form: the vendor event fires once during the press, and the
    // consent string records that no purposes were accepted.
    decline->Press();
    EXPECT_EQ(iab, 1);
    EXPECT_FALSE(ConsentPlatform::FormVisible());
    EXPECT_EQ(ConsentPlatform::GetTCString(), "CSandboxTCF.NoPurposes");
}

}  // namespace
