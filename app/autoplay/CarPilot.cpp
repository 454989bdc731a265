#include "app/autoplay/CarPilot.h"
#include "app/autoplay/PilotButtons.h"

#include <cmath>
#include <random>
#include <sstream>

#include "core/GameManager.h"
#include "core/HudWidgets.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "gameplay/GameModeOnRerizorBehaviour.h"
#include "gameplay/RerizorHitPlayer.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/packages/CarController.h"
#include "platform/packages/VehicleRegistry.h"

namespace {

using VornikInteractive::Lumo::Generic::GameMode;
using VornikInteractive::Lumo::Generic::GameState;

Rz::Vec3 Flat(Rz::Vec3 v) {
    return {v.x, 0, v.z};
}

Rz::Vec3 Unit(Rz::Vec3 v) {
    float l = glm::length(v);
    return l > 1e-4f ? v / l : Rz::Vec3{0, 0, 1};
}

// Heading in degrees, 0 along +z, growing clockwise seen from above (as steering right turns).
float Heading(Rz::Vec3 v) {
    return std::atan2(v.x, v.z) * Rz::Math::Rad2Deg;
}

float WrapDegrees(float a) {
    while (a > 180)
        a -= 360;
    while (a < -180)
        a += 360;
    return a;
}

bool IsCarMode(GameMode m) {
    return m == GameMode::RerizorChaser || m == GameMode::LevelMode ||
           m == GameMode::RerizorSurvival;
}

// The map's drivable square: the pilot turns back well before the edge.
constexpr float kEdge = 185.f;
// How far the pilot keeps from a wandering tornado.
constexpr float kWandererClear = 35.f;

class CarPilotModule;
CarPilotModule* pilot = nullptr;

class CarPilotModule final : public Rz::EngineModule {
  public:
    CarPilotModule(uint64_t seed, bool idle)
        : seed_(seed), idle_(idle), rng_(static_cast<uint32_t>(seed)) {}
    ~CarPilotModule() override {
        if (pilot == this) pilot = nullptr;
    }

    bool Driving() const { return IsCarMode(GameManager::Instance().CurrentGameMode); }
    bool Finished() const { return finished_; }

    void Rearm() {
        Release();
        const uint64_t seed = seed_;
        std::mt19937 rng = rng_;
        *this = CarPilotModule(seed, idle_);
        rng_ = rng;
        saveReady_ = true;
        coinsBefore_ = SaveData::Instance ? SaveData::Instance->Coins : 0;
    }

    void BeginFrame() override {
        if (!Driving()) return;
        PrepareSave();
        auto* gc = GameManager::Instance().GC.Get();
        if (!gc || finished_) {
            Release();
            return;
        }
        if (!started_) {
            started_ = true;
            startTime_ = Rz::Time::GameTime();
            mode_ = GameManager::Instance().CurrentGameMode;
            Rz::Log::Info(std::string("CarPilot: driving ") + PilotButtons::ModeName(mode_) +
                          " with seed " + std::to_string(seed_));
        }
        if (!ended_) CheckEnd(*gc);
        if (ended_) {
            Release();
            // The result routine pays and writes the save within a moment of the end, and
            // its panel shows a little later after a loss; the run is over once it is up.
            const double since = Rz::Time::RealTime() - endReal_;
            if (since > 1.0 && (ResultShown(*gc) || since > 10.0)) {
                coinsAfter_ = SaveData::Instance ? SaveData::Instance->Coins : 0;
                finished_ = true;
                Rz::Log::Info("CarPilot: finished");
            }
            return;
        }
        if (CloseBriefing(*gc)) return;
        if (!idle_) Drive();
    }

    std::string Line() const {
        std::ostringstream o;
        o << "{\"mode\":\"" << PilotButtons::ModeName(mode_) << "\",\"outcome\":\""
          << (!ended_ ? "unfinished"
              : win_  ? "win"
                      : "loss")
          << "\",\"reason\":\"" << Reason()
          << "\",\"seconds\":" << static_cast<int>(std::lround(endTime_ - startTime_))
          << ",\"score\":" << score_ << ",\"highScore\":" << highScore_
          << ",\"health\":" << std::round(health_ * 10) / 10 << ",\"coinsBefore\":" << coinsBefore_
          << ",\"coinsAfter\":" << coinsAfter_ << ",\"seed\":" << seed_ << "}";
        return o.str();
    }

  private:
    std::string Reason() const {
        if (!ended_) return "unfinished";
        if (win_)
            return mode_ == GameMode::RerizorSurvival ? "survived the clock" : "score reached";
        switch (lossReason_) {
            case 1:
                return "car wrecked";
            default:
                return levelTimeLeft_ <= 0 ? "time up" : "hit by a tornado";
        }
    }

    static bool ResultShown(const Lumo_GameController& gc) {
        const auto& ui = gc.Interface;
        for (const auto* panel : {&ui.LevelComplete, &ui.GameComplete, &ui.LevelFailed,
                                  &ui.RevivePanel, &ui.leaderBoard})
            if (HudWidgets::IsActive(panel->Get())) return true;
        return false;
    }

    void PrepareSave() {
        if (saveReady_ || !SaveData::Instance) return;
        // The save is left as it is (--mode plays as a returning player would).
        coinsBefore_ = SaveData::Instance->Coins;
        saveReady_ = true;
    }

    // The level's state as the result line reports it: kept up to date while the level runs,
    // so a run cut short reports where it stood, and frozen at the end.
    void Snapshot(const Lumo_GameController& gc) {
        endTime_ = Rz::Time::GameTime();
        score_ = gc._score;
        highScore_ = SaveData::Instance ? SaveData::Instance->playerHighScore : 0;
        health_ = HudWidgets::Fill(gc.healthBarFill.Get());
        levelTimeLeft_ = gc.LevelTime;
    }

    void CheckEnd(Lumo_GameController& gc) {
        const bool lost = GameManager::Instance().CurrentGameState == GameState::GameLoose;
        Snapshot(gc);
        if (!gc.IsGameEnd() && !lost) return;
        ended_ = true;
        win_ = !lost;
        endReal_ = Rz::Time::RealTime();
        lossReason_ = health_ <= 0.f ? 1 : 0;
    }

    // Reads the briefing for a second, then presses its Start button. True while it is up.
    bool CloseBriefing(Lumo_GameController& gc) {
        Rz::GameObject* brief = gc.Interface.LevelBrief.Get();
        if (!brief || !brief->ActiveInHierarchy()) {
            briefSince_ = -1;
            return false;
        }
        if (briefSince_ < 0) briefSince_ = Rz::Time::RealTime();
        if (Rz::Time::RealTime() - briefSince_ > 1.0) {
            if (!PilotButtons::Press("CarPilot", "StartButton", brief))
                gc.SendMessage("HideLevelBrief");
            briefSince_ = -1;
        }
        return true;
    }

    // Where the car should head for, as a flat direction, and how fast.
    void Plan(Rz::Vec3 car, Rz::Vec3 tornado, Rz::Vec3& desired, float& speed) {
        Rz::Vec3 off = Flat(car - tornado);
        float d = glm::length(off);
        Rz::Vec3 out = Unit(off);
        Rz::Vec3 side{-out.z, 0, out.x};
        if (mode_ == GameMode::RerizorSurvival) {
            // Away from the hunter, circling when the edge is near.
            desired = out + side * 0.6f;
            speed = d < 60 ? 30.f : 22.f;
        } else {
            // Orbit at the middle of the band: in closer, out further, along it in between.
            const float goal = 40.f;
            float radial = Rz::Math::Clamp((goal - d) / 15.f, -1.f, 1.f);
            desired = out * radial + side * (1.f - std::abs(radial) * 0.7f);
            // The tornado may be fleeing at 20 a second: keep up, and close the gap when far.
            speed = Rz::Math::Clamp(20.f + (d - goal) * 0.8f, 10.f, 30.f);
        }
        // Wandering tornadoes lose the level at a touch: steer round them, harder when close.
        for (RerizorHitPlayer* w : Rz::FindObjectsOfType<RerizorHitPlayer>()) {
            Rz::Vec3 away = car - Flat(w->GetTransform().Position());
            float dw = glm::length(away);
            if (dw < kWandererClear && dw > 1e-3f) {
                float weight = (kWandererClear - dw) / kWandererClear;
                desired += away / dw * (3.f * weight * weight + weight);
                speed = std::max(speed, 24.f);
            }
        }
        // The edge of the map pushes back in.
        for (int axis : {0, 2}) {
            float c = car[axis];
            if (std::abs(c) > kEdge - 20) {
                Rz::Vec3 in{0};
                in[axis] = c > 0 ? -1.f : 1.f;
                desired += in * ((std::abs(c) - (kEdge - 20)) / 8.f);
            }
        }
        desired = Unit(desired);
    }

    void Drive() {
        Rz::CarController* car = Rz::VehicleRegistry::PlayerVehicle();
        auto* tornado = GameModeOnRerizorBehaviour::Instance();
        if (!car || !tornado) {
            Release();
            return;
        }
        Rz::Transform& t = car->GetTransform();
        const Rz::Vec3 pos = Flat(t.Position());
        Rz::Vec3 desired{0, 0, 1};
        float speed = 20;
        Plan(pos, Flat(tornado->GetTransform().Position()), desired, speed);

        const double now = Rz::Time::GameTime();
        const float forward = car->ForwardSpeed();
        if (now - lastReport_ > 5) {
            lastReport_ = now;
            Rz::Vec3 tp = tornado->GetTransform().Position();
            Rz::Log::Debug("CarPilot: car " + std::to_string(pos.x) + "," + std::to_string(pos.z) +
                           " at " + std::to_string(forward) + " m/s, tornado " +
                           std::to_string(tp.x) + "," + std::to_string(tp.z) + ", distance " +
                           std::to_string(glm::length(Flat(tp) - pos)));
        }
        // Stuck against something: back out for a moment, turning the other way.
        if (now > reverseUntil_ && std::abs(forward) < 1.f && held_[0]) {
            if (stuckSince_ < 0) stuckSince_ = now;
            if (now - stuckSince_ > 1.5) {
                reverseUntil_ = now + 1.2;
                stuckSince_ = -1;
            }
        } else if (std::abs(forward) >= 1.f) {
            stuckSince_ = -1;
        }
        const float err = WrapDegrees(Heading(desired) - Heading(Flat(t.Forward())));
        bool up = false, down = false, left = false, right = false;
        if (now < reverseUntil_) {
            down = true;
            left = err > 0;
            right = err <= 0;
        } else {
            // A tight turn wants less speed.
            float want = std::abs(err) > 60 ? std::min(speed, 10.f) : speed;
            up = forward < want;
            down = forward > want + 4.f;
            right = err > 5.f;
            left = err < -5.f;
        }
        Hold(0, Rz::KeyCode::W, up);
        Hold(1, Rz::KeyCode::S, down);
        Hold(2, Rz::KeyCode::A, left);
        Hold(3, Rz::KeyCode::D, right);
    }

    void Hold(int slot, Rz::KeyCode key, bool down) {
        if (held_[slot] == down) return;
        held_[slot] = down;
        Rz::Input::InjectKey(key, down);
    }
    void Release() {
        Hold(0, Rz::KeyCode::W, false);
        Hold(1, Rz::KeyCode::S, false);
        Hold(2, Rz::KeyCode::A, false);
        Hold(3, Rz::KeyCode::D, false);
    }

    uint64_t seed_;
    bool idle_;  // closes the briefing, then touches nothing
    std::mt19937 rng_;
    GameMode mode_ = GameMode::RerizorChaser;
    bool saveReady_ = false, started_ = false, ended_ = false, finished_ = false, win_ = false;
    double startTime_ = 0, endTime_ = 0, endReal_ = 0, briefSince_ = -1;
    double stuckSince_ = -1, reverseUntil_ = 0, lastReport_ = 0;
    int score_ = 0, highScore_ = 0, coinsBefore_ = 0, coinsAfter_ = 0, lossReason_ = 0;
    int levelTimeLeft_ = 0;
    float health_ = 1;
    bool held_[4] = {false, false, false, false};
};

}  // namespace

void CarPilot::Install(Rz::Engine& engine, uint64_t seed, bool idle) {
    pilot = &engine.AddModule(std::make_unique<CarPilotModule>(seed, idle));
}

bool CarPilot::Driving() {
    return pilot && pilot->Driving();
}

bool CarPilot::Finished() {
    return pilot && pilot->Finished();
}

void CarPilot::Rearm() {
    if (pilot) pilot->Rearm();
}

std::string CarPilot::ResultLine() {
    return pilot ? pilot->Line() : std::string("{\"outcome\":\"none\"}");
}
