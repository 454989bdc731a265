// The shell's services against the local project-configuration server: the rating dialog's
// review submissions, the connection watchdog; and the toasts, reminders and loading screen.

#include <algorithm>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "interfaces/IAnalyticsEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/services/Http.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "project/LumoSettings.h"
#include "project/SharedUtils.h"
#include "shell/CheckInternet.h"
#include "shell/Lumo_LoadingScreen.h"
#include "shell/Lumo_RateDialog.h"
#include "shell/Lumo_SFXController.h"
#include "shell/NotificationSystem.h"
#include "tests/integration/ShellSupport.h"
#include "tools/config_server/ConfigServer.h"

namespace ShellTest {
namespace {

using VornikGames::Lumo::Settings::LumoSettings;
using VornikGames::Shared::SharedUtils;
using VornikInteractive::Lumo::Generic::Scenes;
using VornikInteractive::Lumo::Generic::SoundType;

// The design events the screens send, in order.
class RecordedEvents final : public Game::IAnalyticsEvents {
  public:
    // Design events alone are kept; the other calls have empty bodies because these tests do not
    // look at them.
    void GenericDesignEvent(const std::string& name) override { design.push_back(name); }
    void PlayButtonEvent() override {}
    void ShopOpenEvent() override {}
    void ShopExitEvent() override {}
    void GenericProgressionStart(const std::string&) override {}
    void GenericProgressionComplete(const std::string&) override {}
    void GenericProgressionFail(const std::string&) override {}
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(design.begin(), design.end(), name));
    }
    std::vector<std::string> design;
};

// Runs the launched game against a configuration server started inside the test, so a test can
// choose the server's answers and read back what was submitted. Each test begins on the loading
// screen. Requests finish outside the game's frames, so tests that depend on an answer alternate
// between running frames and waiting for HTTP. Analytics go to a recorder that the tests count
// from.
class ShellServicesTest : public GameFlow {
  protected:
    // Order matters: the server starts before its address is read, and the recorder and address
    // are in place before `Launch`, so the game's first events and requests already reach them.
    ShellServicesTest() {
        Game::GameServices::Of(engine).Provide<Game::IAnalyticsEvents>(events);
        Rz::ConfigServerSettings settings;
        settings.recordFile = std::string(RERIZOR_ASSETS_DIR) + "/server/project.json";
        settings.signature = LumoSettings::GetSignature();
        server = std::make_unique<Rz::ConfigServer>(settings);
        EXPECT_GT(server->Start(), 0);
        SharedUtils::SetCoreUrl(server->BaseURL());
        RateSystem::OnGoodRating().Clear();
        Launch();
        EXPECT_TRUE(RunUntilScene("LoadingScreen", 5));
    }
    ~ShellServicesTest() override { server->Stop(); }

    // Waits for outstanding requests on each pass, then lets frames run until the dialog is gone
    // or no longer submitting. It gives up after 10 s without reporting it, so callers must check
    // the outcome themselves.
    void Answer() {
        runner.RunUntil(
            [&] {
                Rz::Http::WaitAllForTests(2);
                auto* d = RateSystem::Dialog();
                return !d || !d->Submitting();
            },
            10);
    }
    // A missing toast reads the same as a hidden one, which spares the tests a null check.
    static std::string Toast() {
        auto* t = NotificationSystem::Toast();
        return t ? t->Shown() : "";
    }

    std::unique_ptr<Rz::ConfigServer> server;
    // Shared with the engine's services; the fixture keeps its own handle to read the counts.
    std::shared_ptr<RecordedEvents> events = std::make_shared<RecordedEvents>();
};

TEST_F(ShellServicesTest, AGoodRatingOpensTheStorePageAndIsRecordedOnTheServer) {
    RateSystem::ShowRatePopup();
    Lumo_RateDialog* d = RateSystem::Dialog();
    ASSERT_NE(d, nullptr) << log.Dump();
    EXPECT_TRUE(HudWidgets::IsActive(d->ratingPanel.Get()));
    // The slider value is rounded to whole stars: 4.6 becomes 5.
    HudWidgets::SetSliderValue(d->ratingSlider.Get(), 4.6f);
    EXPECT_EQ(d->currentRating, 5);
    d->SubmitRating();
    // The dialog closes before the server has replied, so the review can only be checked after
    // `Answer`.
    EXPECT_FALSE(HudWidgets::IsActive(d->bgPanel.Get()));  // closed at once
    ASSERT_FALSE(Rz::Device::OpenedURLs().empty());
    EXPECT_EQ(Rz::Device::OpenedURLs().back(), LumoSettings::GetRateUsURL());
    Answer();
    ASSERT_EQ(server->Reviews().size(), 1u);
    const auto review = server->Reviews()[0];
    EXPECT_EQ(review.rating, 5);
    EXPECT_EQ(review.pid, "4711");
    EXPECT_EQ(review.userId, Rz::Prefs::GetString("UserId"));
    EXPECT_EQ(review.userId.size(), 32u);
    EXPECT_EQ(Toast(), "Thank you for your rating.");
    // The rating is stored on the device as well; the failure test below expects it to stay 0 when
    // a submission fails.
    EXPECT_EQ(Rz::Prefs::GetInt("Rating"), 5);
    // A submission the server took is reported as such; closing both pages sends both events.
    EXPECT_EQ(events->Count("feedback_submitted"), 1);
    EXPECT_EQ(events->Count("rateus_open"), 1);
    EXPECT_EQ(events->Count("rateus_submited"), 1);
    EXPECT_GE(events->Count("rateus_close"), 1);
    EXPECT_GE(events->Count("feedback_close"), 1);
    // The toast hides after its two seconds of real time, also while the game is paused.
    Rz::Time::SetTimeScale(0.f);
    // 2.2 s is just past the display time, and with the time scale at 0 a timer on game time would
    // never run out.
    runner.RunSeconds(2.2);
    EXPECT_EQ(Toast(), "");
}

// Three stars bring up the feedback panel, where five went to the store page. The send button
// stays disabled until text is entered, and the rating travels to the server together with that
// text.
TEST_F(ShellServicesTest, ALowRatingAsksForFeedbackAndShowsTheLoaderUntilTheAnswer) {
    RateSystem::ShowRatePopup();
    Lumo_RateDialog* d = RateSystem::Dialog();
    ASSERT_NE(d, nullptr);
    HudWidgets::SetSliderValue(d->ratingSlider.Get(), 3.f);
    d->SubmitRating();
    EXPECT_TRUE(HudWidgets::IsActive(d->feedbackPanel.Get()));
    auto* send = d->submitFeedbackButton->GetComponent<Rz::Button>();
    EXPECT_FALSE(send->interactable);
    d->reviewInputField->GetComponent<Rz::InputField>()->SetText("The desert is too hard");
    EXPECT_TRUE(send->interactable);
    send->Press();
    // Has to be checked before `Answer`, since the reply hides the loader again.
    EXPECT_TRUE(HudWidgets::IsActive(d->loaderObject.Get()));
    Answer();
    EXPECT_FALSE(HudWidgets::IsActive(d->loaderObject.Get()));
    EXPECT_FALSE(HudWidgets::IsActive(d->feedbackPanel.Get()));
    EXPECT_EQ(Toast(), "Thank you for your feedback.");
    ASSERT_EQ(server->Reviews().size(), 1u);
    EXPECT_EQ(server->Reviews()[0].review, "The desert is too hard");
    EXPECT_EQ(server->Reviews()[0].rating, 3);
}

// Two separate causes must end in the same message: a server that answers 500 to a valid project
// id, and a project id of -1 with the server working.
TEST_F(ShellServicesTest, FailedSubmissionsAndAMissingProjectIdAreToldToThePlayer) {
    struct Case {
        int projectId;
        int status;  // 0: the server answers normally
    };
    for (const Case& c : {Case{4711, 500}, Case{-1, 0}}) {
        SCOPED_TRACE(c.projectId);
        LumoSettings::Instance().ProjectID = c.projectId;
        // Going back to normal undoes the 500 of the first case, so the second can fail only
        // through its project id.
        if (c.status)
            server->SetMode(Rz::ConfigServerMode::Status, c.status);
        else
            server->SetNormal();
        RateSystem::ShowRatePopup();
        Lumo_RateDialog* d = RateSystem::Dialog();
        HudWidgets::SetSliderValue(d->ratingSlider.Get(), 2.f);
        d->SubmitRating();
        d->reviewInputField->GetComponent<Rz::InputField>()->SetText("meh");
        d->SubmitFeedback();
        Answer();
        EXPECT_FALSE(HudWidgets::IsActive(d->loaderObject.Get()));
        EXPECT_FALSE(HudWidgets::IsActive(d->bgPanel.Get()));
        EXPECT_EQ(Toast(), "Failed. Try again Later !");
        EXPECT_EQ(Rz::Prefs::GetInt("Rating", 0), 0);
    }
    // Counted over both cases, as the recorder is not emptied between them.
    EXPECT_EQ(events->Count("feedback_submitted"), 0);  // a failure is not a submission
    EXPECT_TRUE(server->Reviews().empty());
}

// The first toast would end at 2.0 s. The second comes at 1.5 s, is still up at 3.0 s and is gone
// by 3.7 s, 2.2 s after it appeared, so replacing a toast must restart the timer.
TEST_F(ShellServicesTest, ASecondToastReplacesTheFirstAtItsMargin) {
    NotificationSystem::ShowToast("one", NotificationType::Info, NotificationPosition::Top);
    auto* toast = NotificationSystem::Toast();
    ASSERT_NE(toast, nullptr) << log.Dump();
    EXPECT_EQ(Rz::RectTransform::Of(toast->GetGameObject()).anchoredPosition.y, -150.f);
    runner.RunSeconds(1.5);
    NotificationSystem::ShowToast("two", NotificationType::Error, NotificationPosition::Bottom);
    EXPECT_EQ(Toast(), "two");
    // The same toast object is read again: it is reused and moved, not created anew.
    EXPECT_EQ(Rz::RectTransform::Of(toast->GetGameObject()).anchoredPosition.y, 100.f);
    runner.RunSeconds(1.5);
    EXPECT_EQ(Toast(), "two");  // a full display time of its own
    runner.RunSeconds(0.7);
    EXPECT_EQ(Toast(), "");
}

TEST_F(ShellServicesTest, TheFirstStartAsksForPermissionAndSchedulesOneReminder) {
    runner.RunFrames(3);
    EXPECT_EQ(Rz::Native::NotificationPermission(), Rz::Native::PermissionStatus::Authorized);
    auto list = Rz::Native::ScheduledNotifications();
    // Stops here on an empty list, because the lines below read its first entry.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].identifier, "notification-default");
    EXPECT_EQ(list[0].intervalSeconds, 24 * 3600.0);
    EXPECT_TRUE(list[0].repeats);
    EXPECT_NE(Rz::Native::DescribeNotifications().find("notification-default"), std::string::npos);
}

TEST_F(ShellServicesTest, TheWatchdogShowsTheNoInternetPanelAndTriesAgain) {
    auto* net = CheckInternet::Instance();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->ProbeAddress(), server->BaseURL() + "/ping");
    // The server can still be reached but answers 503, which the watchdog must treat like a lost
    // connection.
    server->SetMode(Rz::ConfigServerMode::Status, 503);
    runner.RunUntil(
        [&] {
            Rz::Http::WaitAllForTests(1);
            return net->PanelShown();
        },
        15);
    ASSERT_TRUE(net->PanelShown());
    server->SetNormal();
    ASSERT_TRUE(Press("TryAgain"));
    EXPECT_FALSE(net->PanelShown());
    // The condition is never true, so this runs the full 7 s while letting any further probes
    // finish; the panel must not come back in that time.
    runner.RunUntil([&] { return Rz::Http::WaitAllForTests(1) && false; }, 7);
    EXPECT_FALSE(net->PanelShown());
}

TEST_F(ShellServicesTest, TheLoadingBarShowsWholePercentsAndWaitsForBothNinetyPercents) {
    // Halves go to the even neighbour: 12.5 shows as 12, while 13.5 shows as 14.
    for (auto [fill, text] : std::vector<std::pair<float, const char*>>{
             {0.f, "0%"}, {0.5f, "50%"}, {0.125f, "12%"}, {0.135f, "14%"}, {1.f, "100%"}})
        EXPECT_EQ(Lumo_LoadingScreen::PercentageText(fill), text) << fill;
    // The loading screen is open, heading for the tutorial of a first run.
    auto* screen = Rz::FindObjectOfType<Lumo_LoadingScreen>();
    ASSERT_NE(screen, nullptr);
    // Negative means 90 percent has not been seen yet; the time is then taken once and kept.
    double reachedNinety = -1;
    runner.RunUntil(
        [&] {
            if (reachedNinety < 0 && screen->Async && screen->Fill() >= 0.9f)
                reachedNinety = Rz::Time::RealTime();
            return Active() != "LoadingScreen";
        },
        15);
    ASSERT_GT(reachedNinety, 0);
    // The screen must stay at least one second after both the load exists and the bar shows 90
    // percent. The small allowance absorbs floating-point error.
    EXPECT_GE(Rz::Time::RealTime() - reachedNinety, 1.0 - 1e-6);
    EXPECT_EQ(Active(), "Tutorial");
}

TEST_F(ShellServicesTest, TheLevelKeepsTheGameplayLoopTheLoadingScreenFadedInto) {
    ASSERT_TRUE(RunUntilScene("Tutorial", 15));
    auto* sfx = Lumo_SFXController::Instance();
    ASSERT_NE(sfx, nullptr);
    GameManager& gm = GameManager::Instance();
    gm.CurrentGameMode = VornikInteractive::Lumo::Generic::GameMode::RerizorChaser;
    // The loading screen takes its destination from here, so it is set before the fade begins.
    gm.NextSceneToLoad = Scenes::Prototype;
    FadeSystem::Instance()->LoadScene("LoadingScreen");
    ASSERT_TRUE(RunUntilScene("Prototype", 15));
    runner.RunSeconds(2);  // the level's first frames ask for the menu loop
    EXPECT_TRUE(sfx->IsPlayingGameplayLoop());
    // Leaving by the menu: the menu loop comes back.
    gm.NextSceneToLoad = Scenes::MainMenu;
    FadeSystem::Instance()->LoadScene("LoadingScreen");
    ASSERT_TRUE(RunUntilScene("MainMenu", 15));
    EXPECT_FALSE(sfx->IsPlayingGameplayLoop());
    // The check above would also hold in silence, so this one makes sure that music is playing.
    EXPECT_TRUE(sfx->BGAudioSource->IsPlaying());
}

}  // namespace
}  // namespace ShellTest
