/*
 * Plays the whole game from screen to screen, one press at a time, and prints a JSON line for each
 * finished level. BeginFrame notices scene changes and then calls Act, which deals first with
 * whatever can cover a scene (ads, consent, alerts, fades) and then with the scene itself. True
 * from Act means a press or a rightful wait and restarts the stuck clock; false for longer than
 * kStuckSeconds ends the run through Fail. Entering Prototype rearms both level bots, whose result
 * lines WriteLine later extends with the scenes passed.
 */
#include "app/autoplay/MenuPilot.h"

#include <algorithm>
#include <iostream>
#include <random>
#include <sstream>

#include "app/Autoplay.h"
#include "app/autoplay/CarPilot.h"
#include "app/autoplay/PilotButtons.h"
#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/packages/NativeServices.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/SandboxAds.h"
#include "shell/CheckInternet.h"
#include "shell/FadeSystem.h"

namespace {

using VornikInteractive::Lumo::Generic::GameMode;

// The menu's mode entries, in the order of its lock overlays.
struct ModeEntry {
    const char* button;
    const char* name;
};
// The row number is also the index into the save's rerizorGameModes, so a reordered row would
// check one mode's lock and press another's button.
constexpr ModeEntry kModes[] = {{"ModeRampage", "rampage"},
                                {"ModeChaser", "chaser"},
                                {"ModeLevel", "level"},
                                {"ModeSurvival", "survival"}};

// Makes a JSON string that stays on one line: quotes and backslashes are escaped, control
// characters such as line breaks are dropped.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // Where char is signed, UTF-8 bytes above 0x7F are negative; without the cast they would
        // be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

class MenuPilotModule;
MenuPilotModule* pilot = nullptr;

class MenuPilotModule final : public Rz::EngineModule {
  public:
    explicit MenuPilotModule(uint64_t seed) : seed_(seed), rng_(static_cast<uint32_t>(seed)) {}
    ~MenuPilotModule() override {
        // Clears the pointer only if it still means this module, so destroying an older one leaves
        // a newer one installed.
        if (pilot == this) pilot = nullptr;
    }

    bool Failed() const { return failed_; }
    const std::vector<std::string>& Lines() const { return lines_; }

    void BeginFrame() override {
        if (failed_) return;
        now_ = Rz::Time::RealTime();
        if (lastProgress_ < 0) lastProgress_ = now_;
        const std::string scene = Rz::SceneManager::GetActiveScene().name;
        if (scene != scene_) EnterScene(scene);
        if (now_ < nextAction_) return;
        // A false leaves nextAction_ alone, so the step is tried again on the next frame; only a
        // true brings the pause.
        if (Act()) {
            lastProgress_ = now_;
            nextAction_ = now_ + 0.4;  // a player's pace; fades get their time
        } else if (now_ - lastProgress_ > MenuPilot::kStuckSeconds) {
            Fail();
        }
    }

  private:
    void EnterScene(const std::string& scene) {
        scene_ = scene;
        sceneSince_ = now_;
        lastProgress_ = now_;
        upgradeTried_ = false;
        resultSince_ = -1;
        lineWritten_ = false;
        // The path starts over at the menu, so a level's "scenes" list covers the way from there
        // to the level.
        if (scene == "MainMenu") path_.clear();
        path_.push_back(scene);
        // CarPilot stays finished until it is rearmed; without this, WriteLine could take the
        // previous level's result for this one.
        if (scene == "Prototype") {
            Autoplay::Rearm();
            CarPilot::Rearm();
            levelStart_ = Rz::Time::GameTime();
            coinsBefore_ = SaveData::Instance ? SaveData::Instance->Coins : 0;
        }
    }

    // One step of a player's hands; true when it pressed something or is rightly waiting.
    bool Act() {
        if (Rz::SandboxOverlay* ad = Rz::SandboxAds::ActiveOverlay()) {
            if (ad->CloseButtonVisible()) Rz::SandboxAds::CloseActiveOverlay();
            return true;  // an ad on screen: wait for its close button
        }
        if (Rz::Consent::ConsentPlatform::FormVisible()) {
            Rz::Consent::ConsentPlatform::Accept();
            return true;
        }
        if (const Rz::Native::Alert* alert = Rz::Native::ActiveAlert()) {
            // Cancel is preferred, then the first action. An alert with neither gives false and
            // lets the stuck clock run.
            if (!alert->cancel.label.empty())
                return Rz::Native::PressAlertButton(alert->cancel.label);
            return !alert->actions.empty() && Rz::Native::PressAlertButton(alert->actions[0].label);
        }
        if (auto* fade = FadeSystem::Instance())
            if (HudWidgets::BlocksTouches(fade->Overlay())) return true;  // a change under way
        // Without a connection the watchdog's panel asks to try again now and then; the game
        // itself goes on offline (and a try alone is no progress on the screen below).
        if (auto* net = CheckInternet::Instance(); net && net->PanelShown() && now_ > nextRetry_) {
            nextRetry_ = now_ + 20;
            Press("TryAgain");
        }
        // Waiting counts as progress here for kStuckSeconds, and only then does the stuck clock
        // start to run out, so a scene that hangs fails after about twice that time.
        if (scene_ == "SplashScreen" || scene_ == "LoadingScreen" || scene_ == "GamePlay")
            return now_ - sceneSince_ < MenuPilot::kStuckSeconds;
        // The tutorial pilot plays the tutorial; it hands over by itself.
        if (scene_ == "Tutorial") return now_ - sceneSince_ < 600;
        if (scene_ == "MainMenu") return MainMenu();
        if (scene_ == "LevelSelection") return Press("Next");
        if (scene_ == "PlayerSelection" || scene_ == "RerizorSelection") return Selection();
        if (scene_ == "Prototype") return Level();
        return false;
    }

    bool Press(const std::string& name, Rz::GameObject* within = nullptr) {
        return PilotButtons::Press("MenuPilot in " + scene_, name, within);
    }

    // Checks the menu's stages from last to first (play, environment, mode), so the press goes to
    // the furthest one open. Each call presses one button at most and the next call looks afresh.
    bool MainMenu() {
        if (Press("PlayButton")) return true;  // the environment was chosen
        if (Rz::GameObject* env = Rz::GameObject::Find("EnvironmentPanel");
            env && env->ActiveInHierarchy())
            return Press(std::uniform_int_distribution<int>(0, 1)(rng_) ? "Desert" : "Meadow", env);
        // The next unlocked mode after the one played last.
        const SaveData* save = SaveData::Instance.get();
        // With lastMode_ 2 the order is 3, 0, 1, 2: the last mode comes round again when no other
        // can be pressed. The initial -1 makes the first try 0.
        for (int step = 1; step <= 4; ++step) {
            const int i = (lastMode_ + step) % 4;
            const bool unlocked = save && i < static_cast<int>(save->rerizorGameModes.size()) &&
                                  save->rerizorGameModes[static_cast<size_t>(i)].isModeUnlocked;
            if (!unlocked) continue;
            if (Press(kModes[i].button)) {
                lastMode_ = i;
                return true;
            }
        }
        return false;
    }

    bool Selection() {
        const SaveData* save = SaveData::Instance.get();
        // Set before the presses, so there is one attempt per scene entry even if no upgrade
        // button takes it; otherwise the bot could go on buying instead of playing.
        if (!upgradeTried_ && save && save->Coins >= 30) {
            upgradeTried_ = true;
            for (int k = 0; k < 5; ++k)
                if (Press("Upgrade" + std::to_string(k))) return true;
        }
        if (Press("Play")) return true;
        return Press("Previous");  // a locked player is shown: page back to one that plays
    }

    bool Level() {
        Lumo_GameController* gc = GameManager::Instance().GC.Get();
        // The controller may be absent just after the scene loads; up to 5 s without it is a wait.
        if (!gc) return now_ - sceneSince_ < 5;
        auto& ui = gc->Interface;
        if (HudWidgets::IsActive(ui.RevivePanel.Get()))
            return Press("NoThanks", ui.RevivePanel.Get());
        for (Rz::GameObject* panel :
             {ui.LevelComplete.Get(), ui.GameComplete.Get(), ui.LevelFailed.Get()}) {
            if (!HudWidgets::IsActive(panel)) continue;
            if (resultSince_ < 0) resultSince_ = now_;
            // The result routine pays and writes the save a moment after the panel shows.
            if (now_ - resultSince_ < 1.5) return true;
            // The line is written before Menu is pressed, since that leaves the level.
            // lineWritten_ keeps a repeated press from writing it twice.
            if (!lineWritten_) WriteLine(panel != ui.LevelFailed.Get(), gc);
            return Press("Menu", panel);
        }
        if (HudWidgets::IsActive(ui.LevelBrief.Get())) {
            if (now_ - sceneSince_ < 1.0) return true;
            return Press("StartButton", ui.LevelBrief.Get());
        }
        // The level runs: the level bots steer; the clock ends it. Ten minutes is too long.
        return Rz::Time::GameTime() - levelStart_ < 600;
    }

    // Takes the level bot's own line when that bot has finished, and otherwise builds one from the
    // panel and the values kept since the scene began.
    void WriteLine(bool win, Lumo_GameController* gc) {
        lineWritten_ = true;
        const GameMode mode = GameManager::Instance().CurrentGameMode;
        std::ostringstream scenes;
        scenes << "[";
        for (size_t i = 0; i < path_.size(); ++i)
            scenes << (i ? "," : "") << Quote(path_[i]);
        scenes << "]";
        std::string line;
        const bool rampage = mode == GameMode::RerizorRampage && Autoplay::Finished();
        const bool car = mode != GameMode::RerizorRampage && CarPilot::Finished();
        if (rampage || car) {
            line = rampage ? Autoplay::ResultLine() : CarPilot::ResultLine();
            // Drops the closing brace so that another field fits in: {"a":1} becomes
            // {"a":1,"scenes":[...]}.
            line.pop_back();
            line += ",\"scenes\":" + scenes.str() + "}";
        } else {
            const std::string reason =
                win ? "level complete" : HudWidgets::Text(gc->Interface.ReasonText.Get());
            std::ostringstream o;
            // FaultRunPilot counts the lines that begin with {"mode": as levels, so this field
            // must stay first.
            o << "{\"mode\":" << Quote(PilotButtons::ModeName(mode))
              << ",\"outcome\":" << Quote(win ? "win" : "loss")
              << ",\"reason\":" << Quote(reason.empty() ? "time up" : reason)
              << ",\"seconds\":" << static_cast<int>(Rz::Time::GameTime() - levelStart_)
              << ",\"level\":" << GameManager::Instance().CurrentLevel
              << ",\"coinsBefore\":" << coinsBefore_
              << ",\"coinsAfter\":" << (SaveData::Instance ? SaveData::Instance->Coins : 0)
              << ",\"seed\":" << seed_ << ",\"scenes\":" << scenes.str() << "}";
            line = o.str();
        }
        lines_.push_back(line);
        std::cout << line << std::endl;
    }

    // Final: BeginFrame does nothing once failed_ is set. The line begins with "failure", so it is
    // not counted as a level, and levelsFinished is read before the line itself is added.
    void Fail() {
        failed_ = true;
        std::ostringstream o;
        o << "{\"failure\":\"nothing to press\",\"scene\":" << Quote(scene_)
          << ",\"seconds\":" << static_cast<int>(now_ - lastProgress_)
          << ",\"levelsFinished\":" << lines_.size() << ",\"seed\":" << seed_ << "}";
        lines_.push_back(o.str());
        std::cout << o.str() << std::endl;
        Rz::Log::Error("MenuPilot: nothing to press on " + scene_ + " for " +
                       std::to_string(static_cast<int>(MenuPilot::kStuckSeconds)) + " s");
    }

    uint64_t seed_;
    std::mt19937 rng_;
    std::string scene_;
    std::vector<std::string> path_, lines_;
    double now_ = 0, sceneSince_ = 0, lastProgress_ = -1, nextAction_ = 0, resultSince_ = -1;
    // levelStart_ is on the game clock, unlike the other times here, which are real time; the two
    // must not be subtracted from each other.
    double levelStart_ = 0, nextRetry_ = 0;
    int coinsBefore_ = 0, lastMode_ = -1;
    bool upgradeTried_ = false, lineWritten_ = false, failed_ = false;
};

}  // namespace

void MenuPilot::Install(Rz::Engine& engine, uint64_t seed) {
    // The engine takes ownership of the module; pilot only points to it.
    pilot = &engine.AddModule(std::make_unique<MenuPilotModule>(seed));
}

bool MenuPilot::Failed() {
    return pilot && pilot->Failed();
}

// Also 0 while the run goes on or when no pilot is installed.
int MenuPilot::ExitCode() {
    return Failed() ? 1 : 0;
}

const std::vector<std::string>& MenuPilot::Lines() {
    // Gives the returned reference something to refer to when no pilot is installed.
    static const std::vector<std::string> none;
    return pilot ? pilot->Lines() : none;
}
