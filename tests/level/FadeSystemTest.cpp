// The scene-change fades and the in-level fader.

#include "core/ScreenFader.h"
#include "platform/serialize/SceneFiles.h"
#include "shell/FadeSystem.h"
#include "shell/ShellServices.h"
#include "tests/level/LevelTestSupport.h"

namespace LevelTest {
namespace {

using VornikGames::Lumo::Settings::LumoSettings;

// Every scene name builds an empty scene with one marker object.
// "Missing" is not there at all and "Broken" is there but does not build.
class EmptyScenes : public Rz::SceneSource {
  public:
    bool Exists(const std::string& name) const override { return name != "Missing"; }
    bool Build(const std::string& name, Rz::Scene& scene, std::string& error) override {
        // This fails later than "Missing" does: Exists has already answered yes for this name, so
        // the failure comes from the build itself.
        if (name == "Broken") {
            error = "Broken.json: line 3: not a scene";
            return false;
        }
        scene.CreateObject(name + "Marker");
        return true;
    }
};

class FadeTest : public LevelFixture {
  protected:
    FadeTest() {
        Rz::UseAssetFolder(RERIZOR_ASSETS_DIR);
        Rz::SceneManager::SetSource(std::make_shared<EmptyScenes>());
        // The shell's scene changes; the sound stays the recorder.
        auto& services = Game::GameServices::Of(engine);
        InstallShellServices(services);
        // The order counts. A later provider takes the place of an earlier one for the same
        // interface, so the recorder has to come after the shell's services to be the one that
        // receives the sounds.
        services.ProvideUnowned<Game::ISoundService>(rec);
        gm();  // makes the fade system
        fade = FadeSystem::Instance();
    }
    FadeSystem* fade = nullptr;
};

TEST_F(FadeTest, TheGameStartsBehindABlackOverlayThatClears) {
    ASSERT_NE(fade, nullptr);
    Rz::GameObject* overlay = fade->Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(HudWidgets::Alpha(overlay), 1.f);
    EXPECT_TRUE(HudWidgets::BlocksTouches(overlay));
    EXPECT_FLOAT_EQ(fade->FadeSpeed(), LumoSettings::GetFadeSpeed());
    // FadeSpeed serves as a length in seconds, not a rate; the extra 0.1 gives the last step of
    // the fade room to land.
    runner.RunSeconds(fade->FadeSpeed() + 0.1);
    EXPECT_EQ(HudWidgets::Alpha(overlay), 0.f);
    EXPECT_FALSE(HudWidgets::BlocksTouches(overlay));
    // A second initialisation makes no second overlay.
    fade->Initialize(&fade->GetTransform());
    EXPECT_EQ(fade->Overlay(), overlay);
}

TEST_F(FadeTest, LoadSceneFadesToBlackInRealTimeThenLoadsAndClears) {
    runner.RunSeconds(1);
    Rz::GameObject* overlay = fade->Overlay();
    Rz::Time::SetTimeScale(0.01f);  // a paused level still fades out
    int loaded = 0;
    Rz::SceneManager::SceneLoaded().Add([&](Rz::SceneInfo info, Rz::LoadSceneMode) {
        if (info.name == "LoadingScreen") ++loaded;
    });
    fade->LoadScene("LoadingScreen");
    EXPECT_TRUE(HudWidgets::BlocksTouches(overlay));
    EXPECT_EQ(fade->PendingScene(), "LoadingScreen");
    runner.RunSeconds(fade->FadeSpeed() / 2);
    // Half the fade should leave the alpha near 0.5. On scaled time it would have reached only
    // about 0.005 by now, so the lower bound is what proves that the fade follows real time. The
    // upper one shows that it is gradual.
    EXPECT_GT(HudWidgets::Alpha(overlay), 0.3f);
    EXPECT_LT(HudWidgets::Alpha(overlay), 0.7f);
    EXPECT_EQ(loaded, 0);
    // Slowed again before each phase, so that every phase is run at the pause scale whatever the
    // load or the fade did to it in between.
    Rz::Time::SetTimeScale(0.01f);
    runner.RunSeconds(fade->FadeSpeed() / 2 + 0.1);
    EXPECT_EQ(loaded, 1) << log.Dump();
    EXPECT_EQ(fade->PendingScene(), "");
    Rz::Time::SetTimeScale(0.01f);
    runner.RunSeconds(fade->FadeSpeed() + 0.1);
    EXPECT_EQ(HudWidgets::Alpha(overlay), 0.f);
    EXPECT_FALSE(HudWidgets::BlocksTouches(overlay));
    // The fade system lives on across the load.
    EXPECT_EQ(FadeSystem::Instance(), fade);
}

TEST_F(FadeTest, WithFadesOffTheSceneChangesAtOnce) {
    LumoSettings::Instance().FadeTransition = false;
    runner.RunSeconds(1);
    fade->LoadScene("MainMenu");
    // No fade may start with the setting off, so the overlay has to be clear right after the call,
    // before a frame has run.
    EXPECT_EQ(HudWidgets::Alpha(fade->Overlay()), 0.f);
    runner.RunFrames(1);
    EXPECT_EQ(Rz::SceneManager::GetActiveScene().name, "MainMenu");
}

// A scene that cannot be opened leaves the open one in view and taking touches, with one error
// line that names the scene.
TEST_F(FadeTest, AFailedLoadFadesBackInOnTheSceneStillOpen) {
    // The two names fail at different points, one in the existence check and one while building,
    // and both must end the same way.
    for (const char* bad : {"Missing", "Broken"}) {
        SCOPED_TRACE(bad);
        fade->LoadScene("MainMenu");
        // Long enough for both halves of a change, the fade to black and the clearing after it, so
        // the failing load starts from a settled screen.
        runner.RunSeconds(2 * fade->FadeSpeed() + 0.2);
        ASSERT_EQ(Rz::SceneManager::GetActiveScene().name, "MainMenu");
        log.Clear();
        fade->LoadScene(bad);
        // The first wait covers the fade to black and the failed load; the second one below covers
        // the way back to a clear screen.
        runner.RunSeconds(fade->FadeSpeed() + 0.1);
        EXPECT_EQ(Rz::SceneManager::GetActiveScene().name, "MainMenu");
        runner.RunSeconds(fade->FadeSpeed() + 0.1);
        EXPECT_EQ(HudWidgets::Alpha(fade->Overlay()), 0.f);
        EXPECT_FALSE(HudWidgets::BlocksTouches(fade->Overlay()));
        EXPECT_EQ(fade->PendingScene(), "");
        EXPECT_EQ(log.Count(Rz::LogLevel::Error, ""), 1) << log.Dump();
        EXPECT_EQ(log.Count(Rz::LogLevel::Error, bad), 1) << log.Dump();
        // The next change works as usual.
        fade->LoadScene("LoadingScreen");
        // Only the fade to black is waited for. On the first pass the loop therefore goes on to
        // ask for the main menu while the overlay is still clearing, which must work as well.
        runner.RunSeconds(fade->FadeSpeed() + 0.1);
        EXPECT_EQ(Rz::SceneManager::GetActiveScene().name, "LoadingScreen");
    }
}

TEST_F(FadeTest, HeldBackLoadIsAllowedOnceTheScreenIsBlack) {
    runner.RunSeconds(1);
    auto op = Rz::SceneManager::LoadSceneAsync("MainMenu");
    ASSERT_TRUE(op);
    // The caller holds the loaded scene back. The fade system has to release it, and only after
    // the fade: the check right after the call catches a release that comes too early, while the
    // old scene is still in view.
    op->SetAllowSceneActivation(false);
    fade->LoadSceneAsync(op);
    EXPECT_FALSE(op->AllowSceneActivation());
    runner.RunSeconds(fade->FadeSpeed() + 0.1);
    EXPECT_TRUE(op->AllowSceneActivation());
}

TEST_F(FadeTest, InLevelFaderShowsAtOnceHoldsThenFadesInRealTime) {
    Rz::GameObject& host = Obj("Fader");
    Rz::GameObject& overlay = Obj("Overlay", &host);
    Rz::GameObject& label = Obj("LoadingText", &overlay);
    auto* f = host.AddComponent<ScreenFader>();
    f->canvasGroup = &overlay;
    f->LoadingText = &label;
    HudWidgets::SetAlpha(&overlay, 0.f);
    Rz::Time::SetTimeScale(0.01f);
    // Starting the coroutine runs it up to its first wait, so the overlay and its text are
    // expected before any frame has passed.
    f->StartCoroutine(f->FadeInAndOut());
    EXPECT_EQ(HudWidgets::Alpha(&overlay), 1.f);
    EXPECT_EQ(HudWidgets::Text(&label), "Loading Scene...");
    runner.RunSeconds(0.9);
    EXPECT_EQ(HudWidgets::Alpha(&overlay), 1.f);
    // This makes 1.5 s in all. The overlay was still full at 0.9 s and must be gone by 2.1 s, so
    // here it should be about halfway through its fade, with the text already removed.
    runner.RunSeconds(0.6);
    EXPECT_EQ(HudWidgets::Text(&label), "");
    EXPECT_GT(HudWidgets::Alpha(&overlay), 0.2f);
    EXPECT_LT(HudWidgets::Alpha(&overlay), 0.8f);
    runner.RunSeconds(0.6);
    EXPECT_EQ(HudWidgets::Alpha(&overlay), 0.f);
}

}  // namespace
}  // namespace LevelTest
