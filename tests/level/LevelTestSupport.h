/*
 * Gives the level tests a complete scene and a record of what the controller asks of the outside.
 * The fixture's constructor prepares the engine and puts one recorder behind six service
 * interfaces; Author then builds the objects and an inactive controller, and Open activates it and
 * runs a frame. A test changes authored fields between those two calls, then drives the controller
 * or the frames and reads the results. The recorder is not cleared when a test opens a second
 * scene, so its lists add up. The destructor withdraws it before the rest of the fixture is torn
 * down.
 */
#pragma once
// A headless gameplay scene built in code around the level controller: the display objects it
// references, two players, three numbered levels and the three mode levels, with every outside
// service replaced by a recorder (a fake of each interface the controller uses). Tests adjust the
// authored values in `Author` before `Open`.

#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "interfaces/GameServices.h"
#include "interfaces/IAdsService.h"
#include "interfaces/IAnalyticsEvents.h"
#include "interfaces/IIndicatorService.h"
#include "interfaces/IModeGameplay.h"
#include "interfaces/ISceneTransitions.h"
#include "interfaces/ISoundService.h"
#include "platform/engine/Time.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/UiComponents.h"
#include "tests/core/CoreTestSupport.h"

namespace LevelTest {

using VornikGames::Shared::PlacementNames;
using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::GameState;
using VornikInteractive::Lumo::Generic::Scenes;
using VornikInteractive::Lumo::Generic::SoundType;
using Controllers = VornikInteractive::Lumo::Controllers::LevelData;

// One object stands in for all six services. Calls go to separate lists and counters, so order can
// be compared within a list but not between, say, a sound and an ad. Calls with an empty body
// leave no trace.
struct Recorder final : Game::ISoundService,
                        Game::ISceneTransitions,
                        Game::IAdsService,
                        Game::IAnalyticsEvents,
                        Game::IModeGameplay,
                        Game::IIndicatorService {
    std::vector<std::string> events;  // "start:name", "complete:name", "fail:name"
    std::vector<PlacementNames> ads;
    std::vector<SoundType> sounds;
    std::vector<std::string> scenes;
    std::vector<std::string> rewarded;
    bool videoReady = false;
    // Holds the latest completion handler. A test calls it to act out the end of a video, because
    // ShowRewardedVideo only notes the name; a later subscription replaces it.
    std::function<void()> onRewarded;
    int subscriptions = 0;  // rewarded-video handlers subscribed so far
    int mrecShown = 0, mrecHidden = 0;
    // This starts as a known count of zero, not as an empty optional; a test that wants no count
    // at all has to assign std::nullopt.
    std::optional<int> rampageObjectives = 0;
    int boostsStarted = 0, boostsStopped = 0, buttonsHidden = 0, buttonsShown = 0, confetti = 0;
    // The Rampage handler the controller gets (none unless a test sets one).
    std::function<std::unique_ptr<IModeHandler>()> makeHandler;
    Rz::GameObject* indicatorRenderer = nullptr;

    // Sound.
    bool IsAvailable() const override { return true; }
    void PlaySingleSFX(SoundType s) override { sounds.push_back(s); }
    void PlayMusicLoop(SoundType) override {}
    void StopMusicLoop() override {}
    void PauseMusicLoop() override {}
    void ResumeMusicLoop() override {}
    // Scene changes.
    void CreateFader() override {}
    void LoadScene(const std::string& n) override { scenes.push_back(n); }
    // Ads.
    bool ShowAds(PlacementNames p) override {
        ads.push_back(p);
        return true;
    }
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowMRECBanner() override { ++mrecShown; }
    void HideMRECBanner() override { ++mrecHidden; }
    void ShowSpotlightVideo() override {}
    void HideSpotlightVideo() override {}
    void ShowRewardedVideo(const std::string& n) override { rewarded.push_back(n); }
    bool IsRewardVideoAvailable() override { return videoReady; }
    void PauseBackgroundAds() override {}
    void ResumeBackgroundAds() override {}
    int SubscribeRewardedVideoComplete(std::function<void()> fn) override {
        // Each subscriber gets id 1 and only one handler is kept, so unsubscribing ignores the id
        // and empties it. The subscriptions counter only goes up and does not tell how many are
        // active.
        onRewarded = std::move(fn);
        ++subscriptions;
        return 1;
    }
    void UnsubscribeRewardedVideoComplete(int) override { onRewarded = {}; }
    // The handler is dropped, so the closed event never reaches its subscriber through this
    // recorder.
    int SubscribeRewardedVideoClosed(std::function<void()>) override { return 1; }
    void UnsubscribeRewardedVideoClosed(int) override {}
    // Analytics.
    void GenericDesignEvent(const std::string&) override {}
    void PlayButtonEvent() override {}
    void ShopOpenEvent() override {}
    void ShopExitEvent() override {}
    // The three outcomes share one list with a prefix each, which keeps their order. HasEvent
    // compares whole strings, so it needs the prefix too, as in "start:mode_4_gameplay_start".
    void GenericProgressionStart(const std::string& n) override { events.push_back("start:" + n); }
    void GenericProgressionComplete(const std::string& n) override {
        events.push_back("complete:" + n);
    }
    void GenericProgressionFail(const std::string& n) override { events.push_back("fail:" + n); }
    // The modes' gameplay.
    std::optional<int> RampageObjectivesCount() override { return rampageObjectives; }
    std::unique_ptr<IModeHandler> CreateRampageHandler() override {
        // Without a factory the caller gets a null handler.
        return makeHandler ? makeHandler() : nullptr;
    }
    void HideRerizorControllerButtons() override { ++buttonsHidden; }
    void ShowRerizorControllerButtons() override { ++buttonsShown; }
    void StartRerizorBoost() override { ++boostsStarted; }
    void StopRerizorBoost() override { ++boostsStopped; }
    void PlayConfettiParticles() override { ++confetti; }
    // Indicators.
    void AssignIndicatorCamera(Rz::GameObject& r) override { indicatorRenderer = &r; }

    int CountSound(SoundType s) const {
        int n = 0;
        for (auto x : sounds)
            n += x == s;
        return n;
    }
    bool HasEvent(const std::string& e) const {
        for (auto& x : events)
            if (x == e) return true;
        return false;
    }
    bool HasAd(PlacementNames p) const {
        for (auto x : ads)
            if (x == p) return true;
        return false;
    }
};

class LevelFixture : public CoreTest::GameTest {
  protected:
    LevelFixture() {
        // The fade overlay the game manager makes is a UI template.
        Rz::RegisterUiComponents();
        // The time scale is static, so a value left by an earlier test would otherwise change the
        // pace of this one.
        Rz::Time::SetTimeScale(1.f);
        engine.AddModule(std::make_unique<Rz::TweenModule>());
        Install();
    }
    ~LevelFixture() override {
        // The controller's teardown still calls the services: the recorder leaves first.
        auto& services = Game::GameServices::Of(engine);
        // rec is a member of this class and is destroyed before the base class part, so a service
        // left registered would refer to a dead object during the remaining teardown. Each
        // interface is withdrawn under its own type, matching the six in Install; a new interface
        // needs a line in both.
        services.Withdraw<Game::ISoundService>(&rec);
        services.Withdraw<Game::ISceneTransitions>(&rec);
        services.Withdraw<Game::IAdsService>(&rec);
        services.Withdraw<Game::IAnalyticsEvents>(&rec);
        services.Withdraw<Game::IModeGameplay>(&rec);
        services.Withdraw<Game::IIndicatorService>(&rec);
    }

    void Install() {
        auto& services = Game::GameServices::Of(engine);
        services.ProvideUnowned<Game::ISoundService>(rec);
        services.ProvideUnowned<Game::ISceneTransitions>(rec);
        services.ProvideUnowned<Game::IAdsService>(rec);
        services.ProvideUnowned<Game::IAnalyticsEvents>(rec);
        services.ProvideUnowned<Game::IModeGameplay>(rec);
        services.ProvideUnowned<Game::IIndicatorService>(rec);
    }

    Rz::GameObject& Obj(const std::string& name, Rz::GameObject* parent = nullptr,
                        bool active = true) {
        Rz::GameObject& o = Rz::GameObject::Create(name);
        if (parent) o.GetTransform().SetParent(&parent->GetTransform(), false);
        o.SetActive(active);
        return o;
    }

    Controllers MakeLevel(const std::string& name, int minutes, int seconds) {
        Controllers l;
        l.LevelName = name;
        // The root and the objective marker start inactive, so a test that finds them active knows
        // set-up switched them on.
        l.LevelObject = &Obj(name + "Root", nullptr, false);
        l.LevelBrief = "Brief of " + name;
        // Each level's spawn point gets a parent of its own, because the level-mode test climbs to
        // that parent and expects set-up to destroy it.
        Rz::GameObject& holder = Obj(name + "Spawns");
        l.PrimaryPlayer.PlayerIndex = 0;
        l.PrimaryPlayer.SpawnPoint = &Obj(name + "Spawn", &holder).GetTransform();
        l.EnableTimer = true;
        l.Minutes = minutes;
        l.Seconds = seconds;
        VornikInteractive::Lumo::Controllers::ObjectivesInfo o;
        o.Instruction = "Reach the target in " + name;
        o.ObjectiveMarker = &Obj(name + "Marker", nullptr, false);
        l.Objectives.push_back(o);
        return l;
    }

    // Builds the scene objects and the authored controller (not yet awake).
    void Author() {
        GameManager::Instance();
        go = &Rz::GameObject::Create("GameController");
        go->SetTag("GameController");
        // Deactivated before the component is added, so that set-up waits for Open. Otherwise it
        // would run before the fields below are filled in.
        go->SetActive(false);
        gc = go->AddComponent<Lumo_GameController>();
        auto& ui = gc->Interface;
        hud = &Obj("HUD");
        ui.GameTimer = &Obj("GameTimer", hud);
        ui.TimerText = &Obj("TimerText", ui.GameTimer.Get());
        ui.LevelBrief = &Obj("LevelBrief", hud);
        ui.BriefingText = &Obj("BriefingText", ui.LevelBrief.Get());
        Rz::GameObject& objectiveGroup = Obj("ObjectiveGroup", hud);
        ui.ObjectiveText = &Obj("ObjectiveText", &objectiveGroup);
        // The loop goes over the addresses of the fields, so each gets its own hidden object. All
        // eight are named "Panel", so a name cannot tell them apart.
        for (auto* p : {&ui.PauseScreen, &ui.LevelComplete, &ui.LevelFailed, &ui.GameComplete,
                        &ui.RewardsPanel, &ui.ReasonPanel, &ui.RevivePanel, &ui.leaderBoard})
            *p = &Obj("Panel", hud, false);
        ui.ReasonIcon = &Obj("ReasonIcon", ui.ReasonPanel.Get());
        ui.ReasonText = &Obj("ReasonText", ui.ReasonPanel.Get());
        ui.RewardsText.push_back(&Obj("RewardsText", ui.RewardsPanel.Get()));
        // The depth below each group matters, since tests climb from the fill to the object being
        // switched: one parent for health, two for score and energy. Another object in between
        // would make them read the wrong flag.
        gc->healthBarFill = &Obj("HealthFill", &Obj("HealthBar", hud));
        gc->scoreFill = &Obj("ScoreFill", &Obj("ScoreBg", &Obj("ScoreGroup", hud)));
        gc->energyFill = &Obj("EnergyFill", &Obj("EnergyBg", &Obj("EnergyGroup", hud)));
        gc->targetScoreText = &Obj("Target", &Obj("TargetBg", &Obj("TargetGroup", hud)));
        HudWidgets::SetFill(gc->scoreFill.Get(), 0.f);
        HudWidgets::SetFill(gc->energyFill.Get(), 0.f);
        HudWidgets::SetFill(gc->healthBarFill.Get(), 1.f);
        gc->scoreField = &Obj("ScoreField", hud);
        gc->highScoreText = &Obj("HighScore", hud);
        gc->lastScoreText = &Obj("LastScore", hud);
        gc->carDestroyedText = &Obj("Cars", hud);
        gc->highScoreObj = &Obj("HighScoreObj", hud);
        gc->boostButton = &Obj("Boost", hud, false);
        gc->senstivityButton = &Obj("SensButton", hud);
        gc->senstivityPanel = &Obj("SensPanel", hud);
        gc->senstivitySlider = &Obj("SensSlider", gc->senstivityPanel.Get());
        gc->NoAdPopup = &Obj("NoAd", hud, false);
        gc->LeaderboardOKBtn = &Obj("LeaderboardOK", ui.leaderBoard.Get());
        gc->otherModes = &Obj("OtherModes");
        gc->rerizorRampageMode = &Obj("RampageMode");
        gc->Environments = {&Obj("Meadow"), &Obj("Desert")};
        gc->MedowEnv = &Obj("MeadowProps");
        gc->DesertEnv = &Obj("DesertProps");
        gc->AiCars = &Obj("AiCars", nullptr, false);
        gc->Players.resize(2);
        // Both cars start inactive, so an active one afterwards is set-up's choice.
        gc->Players[0].PlayerObject = &Obj("Car", nullptr, false);
        gc->Players[1].PlayerObject = &Obj("Car2", nullptr, false);
        gc->Levels = {MakeLevel("Level1", 1, 5), MakeLevel("Level2", 1, 5),
                      MakeLevel("Level3", 1, 5)};
        gc->RerizorChaserLevel = MakeLevel("Chaser", 1, 5);
        gc->RerizorSurvivalLevel = MakeLevel("Survival", 1, 5);
        gc->RerizorRampageLevel = MakeLevel("Rampage", 1, 5);
        gc->Reasons = {{"clock", "Time is up"}, {"heart", "Your car was wrecked"}};
        gc->GameLooseDelay = 1.f;
        gc->ModeType = GameMode::LevelMode;
        gc->StartLevel = 1;
    }

    // Wakes the controller (set-up runs) and runs the first frame (scene-start step).
    void Open() {
        go->SetActive(true);
        runner.RunFrames(1);
    }

    // Author and Open run back to back here, so a test that changes other authored values has to
    // call them itself. Both briefing flags are off by default, since a briefing leaves the level
    // paused.
    void OpenMode(GameMode mode, bool briefing = false) {
        Author();
        gc->ModeType = mode;
        gc->EnableBriefing = briefing;
        gc->EnableSurvivalBriefing = briefing;
        Open();
    }

    GameManager& gm() { return GameManager::Instance(); }
    SaveData& save() { return *SaveData::Instance; }
    // A reference that is empty or whose object was destroyed counts as not shown. Only the
    // object's own flag is read, so a child of a hidden panel can still count as shown.
    bool Shown(const Rz::Ref<Rz::GameObject>& o) { return o && o->ActiveSelf(); }
    // Runs game time until the controller's clock shows `levelTime` (or gives up after `max`).
    bool RunUntilTime(int levelTime, double max = 200) {
        // The clock counts down, hence the <=: from 64, RunUntilTime(60) stops once the clock
        // reads 60 or less, even if it skips a value.
        return runner.RunUntil([&] { return gc->LevelTime <= levelTime; }, max);
    }

    Recorder rec;
    // These raw pointers are replaced by each Author call. After Rz::Destroy(go) and a frame, go
    // and gc point at destroyed objects until Author runs again.
    Rz::GameObject* go = nullptr;
    Rz::GameObject* hud = nullptr;
    Lumo_GameController* gc = nullptr;
};

}  // namespace LevelTest
