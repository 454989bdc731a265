/*
 * Plays the running tutorial from an engine module that acts at the start of each frame.
 * BeginFrame lets go of the sticks, finds which tutorial manager exists and either plays the
 * current instruction or, once the manager says it is completed, walks through the panels in timed
 * stages. The tornado is steered indirectly: the module only stores stick values, which StickFor
 * hands to whoever asks. The car is driven directly through its controller and on-screen buttons.
 * The public functions look the module up in the current engine and give empty answers when there
 * is none.
 */
#include "app/autoplay/TutorialPilot.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "core/SaveData.h"
#include "gameplay/CarTutorialManager.h"
#include "gameplay/RerizorController.h"
#include "gameplay/RewardedOffer.h"
#include "gameplay/TutorialManager.h"
#include "gameplay/TutorialReward.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/packages/CarController.h"
#include "platform/ui/Button.h"

namespace {

// Drops the height, so distances and headings are measured on the ground however high either
// object stands.
Rz::Vec3 Flat(Rz::Vec3 v) {
    return {v.x, 0, v.z};
}

// Signed turn from `forward` to `to`, in degrees, clockwise seen from above.
float TurnError(Rz::Vec3 forward, Rz::Vec3 to) {
    // Headings are measured from +z towards +x, and their difference can leave the half-circle
    // range. From heading 170 to heading -170 the raw difference is -340; adding 360 gives 20, the
    // short way round to the right.
    float err = (std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z)) * Rz::Math::Rad2Deg;
    while (err > 180)
        err -= 360;
    while (err < -180)
        err += 360;
    return err;
}

// Returns null for a null root, which FinishUp relies on when it declines without an offer panel.
Rz::Button* FindButton(Rz::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (auto* b : root->GetComponentsInChildren<Rz::Button>(false))
        if (b->GetGameObject().Name() == name && b->GetGameObject().ActiveInHierarchy()) return b;
    return nullptr;
}

// The nearest active object tagged `tag`.
Rz::GameObject* Nearest(const std::string& tag, Rz::Vec3 from) {
    // Stays null when nothing carries the tag, and then the tornado gets no push that frame. On
    // equal distances the first one found is kept.
    Rz::GameObject* best = nullptr;
    float bestD = 1e9f;
    for (auto* go : Rz::GameObject::FindGameObjectsWithTag(tag)) {
        float d = glm::length(Flat(go->GetTransform().Position() - from));
        if (d < bestD) bestD = d, best = go;
    }
    return best;
}

class PilotModule final : public Rz::EngineModule {
  public:
    void BeginFrame() override {
        // Both sticks are let go before anything else, so a frame that steers at nothing leaves
        // them at rest instead of repeating the last push.
        move_ = {0, 0};
        turn_ = 0;
        auto* tornado = TutorialManager::Instance();
        auto* car = CarTutorialManager::Instance();
        if (!tornado && !car) {
            // Forgetting the name makes a later tutorial, even of the same kind, start again from
            // the Playing stage with a new clock. It also silences StickFor in between.
            current_.clear();
            return;
        }
        const std::string which = tornado ? "rerizor" : "car";
        if (current_ != which) {
            current_ = which;
            start_ = Rz::Time::GameTime();
            stage_ = Stage::Playing;
            Rz::Log::Info("Autoplay: playing the " + which + " tutorial");
        }
        // The tornado manager goes first here as in the choices below, so one tutorial is followed
        // even if both managers exist.
        const bool completed = tornado ? tornado->IsCompleted() : car->IsCompleted();
        if (stage_ == Stage::Playing && !completed) {
            if (tornado)
                PlayTornado(*tornado);
            else
                PlayCar(*car);
            return;
        }
        if (stage_ == Stage::Playing) {
            stage_ = Stage::Completed;
            // Taken once, on the first frame after completion, so the reported time leaves out the
            // waiting on the panels. The same moment starts the first panel delay.
            seconds_ = Rz::Time::GameTime() - start_;
            since_ = Rz::Time::GameTime();
        }
        Rz::GameObject& root = tornado ? tornado->GetGameObject() : car->GetGameObject();
        Rz::GameObject* panel = tornado ? tornado->CompletePanel.Get() : car->CompletePanel.Get();
        Rz::GameObject* offer = tornado ? tornado->RewardedPanel.Get() : car->RewardedPanel.Get();
        // The controller would otherwise keep the throttle from the last driving frame while the
        // panels are answered.
        if (car) car->PlayerCar->GetComponent<Rz::CarController>()->SetThrottle(0);
        FinishUp(root, panel, offer);
    }

    // An empty result means the pilot has no say over this stick, which differs from {0, 0}, a
    // stick it is letting go. The turn stick carries its value in x alone.
    std::optional<Rz::Vec2> StickFor(Rz::GameObject* stick) const {
        auto* tornado = Rz::FindObjectOfType<RerizorController>();
        if (current_ != "rerizor" || !tornado || !stick) return std::nullopt;
        if (stick == tornado->joystick.Get()) return move_;
        if (stick == tornado->rotationJoystick.Get()) return Rz::Vec2{turn_, 0};
        return std::nullopt;
    }

    std::string lines;
    int completed = 0;

  private:
    // The stages run in this order, one step at a time; since_ restarts at each step after
    // completion so that the delays count from the previous action.
    enum class Stage { Playing, Completed, OfferOpened, OfferAnswered, Done };

    // Steers the tornado at `target`; moves too unless only turning is asked.
    void Steer(Rz::Transform& t, Rz::Vec3 target, bool move) {
        Rz::Vec3 to = Flat(target - t.Position());
        // Practically on top of the target there is no direction to normalize, so both sticks stay
        // at rest.
        if (glm::length(to) < 1e-3f) return;
        to = glm::normalize(to);
        // The turn is proportional up to 45 degrees and full beyond: 9 degrees to the right gives
        // 0.2, 90 degrees gives 1.
        turn_ = Rz::Math::Clamp(TurnError(Flat(t.Forward()), to) / 45.f, -1.f, 1.f);
        if (!move) return;
        // The move stick works in the tornado's own axes. A target straight to its right gives {1,
        // 0}, so it slides sideways towards it while still turning.
        Rz::Vec3 local = t.InverseTransformDirection(to);
        Rz::Vec2 stick{local.x, local.z};
        // Normalized again because a tilted body puts part of the direction into local y; the push
        // is therefore full length whatever the distance.
        if (glm::length(stick) > 1e-4f) move_ = glm::normalize(stick);
    }

    void PlayTornado(TutorialManager& m) {
        auto* tornado = Rz::FindObjectOfType<RerizorController>();
        if (!tornado) return;
        Rz::Transform& t = tornado->GetTransform();
        const int index = m.InstructionIndex;
        // An index past the end of the list gives null, like an unset entry, so the steps below
        // need just one check.
        auto trigger = [&](int i) -> Rz::GameObject* {
            return i < static_cast<int>(m.TutorialTriggers.size()) ? m.TutorialTriggers[i].Get()
                                                                   : nullptr;
        };
        if (index == 0) {
            // The first instruction is about turning, so the tornado turns on the spot and the
            // move stick stays at rest.
            if (auto* marker = trigger(0); marker && marker->ActiveInHierarchy())
                Steer(t, marker->GetTransform().Position(), false);
        } else if (index == 1) {
            if (auto* ring = trigger(1); ring && ring->ActiveInHierarchy())
                Steer(t, ring->GetTransform().Position(), true);
        } else if (auto* target = Nearest("AI_Player", t.Position())) {
            // The target is chosen anew each frame, so the chase switches when another one comes
            // nearer or the old one goes inactive.
            Steer(t, target->GetTransform().Position(), true);
        }
    }

    void PlayCar(CarTutorialManager& m) {
        auto* go = m.PlayerCar.Get();
        auto* car = go ? go->GetComponent<Rz::CarController>() : nullptr;
        if (!car) return;
        Rz::Transform& t = go->GetTransform();
        // Steers in proportion up to 30 degrees, so 15 degrees off gives half lock. It also
        // releases the brake, so a caller that wants to brake must do so after this call.
        auto driveTo = [&](Rz::Vec3 target, float throttle) {
            const Rz::Vec3 to = Flat(target - t.Position());
            car->SetSteer(
                glm::length(to) < 1e-3f
                    ? 0.f
                    : Rz::Math::Clamp(TurnError(Flat(t.Forward()), glm::normalize(to)) / 30.f, -1.f,
                                      1.f));
            car->SetThrottle(throttle);
            car->SetBrake(0);
        };
        const double typedFor = Rz::Time::GameTime() - start_;
        switch (m.InstructionIndex) {
            case 0:
                // The pedal, then an arrow, as a player finds them.
                if (!pedalPressed_ && typedFor > 1.0) {
                    if (auto* gas = m.GasButton.Get()) gas->Press();
                    // Set even when the button is missing, so the arrow's turn still comes.
                    pedalPressed_ = true;
                } else if (pedalPressed_ && !arrowPressed_ && typedFor > 2.5) {
                    if (auto* right = m.RightArrowButton.Get()) right->Press();
                    arrowPressed_ = true;
                }
                // Driving does not wait for the two presses; the car heads for the flag as soon as
                // it is active.
                if (auto* flag = m.StartingTrigger.Get(); flag && flag->ActiveInHierarchy())
                    driveTo(flag->GetTransform().Position(), 0.7f);
                break;
            case 1:
                if (auto* storm = m.AiRerizor.Get(); storm && storm->ActiveInHierarchy())
                    driveTo(storm->GetTransform().Position(), 0.6f);
                break;
            case 2: {
                // Keep close to the storm until the boost bar is full, then press the boost.
                auto* storm = m.AiRerizor.Get();
                auto* bar = m.NOSFilledImg.Get();
                if (storm) {
                    const float d =
                        glm::length(Flat(storm->GetTransform().Position() - t.Position()));
                    // Beyond 14 units the car follows at half throttle; within 14 it gets none and
                    // brakes. The brake comes second because driveTo has just released it.
                    driveTo(storm->GetTransform().Position(), d > 14 ? 0.5f : 0.f);
                    if (d <= 14) car->SetBrake(1);
                }
                // Tested each frame, so a full bar is pressed as soon as the button shows, and
                // again while this instruction lasts and the bar stays full.
                if (bar && bar->FillAmount() >= 1.f)
                    if (auto* nos = m.NOSButton.Get();
                        nos && nos->GetGameObject().ActiveInHierarchy())
                        nos->Press();
                break;
            }
            default:
                // The storm comes for the car: wait for it.
                car->SetThrottle(0);
                car->SetBrake(1);
                break;
        }
    }

    void FinishUp(Rz::GameObject& root, Rz::GameObject* panel, Rz::GameObject* offer) {
        const double now = Rz::Time::GameTime();
        switch (stage_) {
            case Stage::Completed:
                // The panel must be showing and 2.5 s must have passed since completion, as a
                // player would take a moment to read it.
                if (panel && panel->ActiveInHierarchy() && now - since_ > 2.5) {
                    if (auto* bonus = FindButton(panel, "Bonus")) bonus->Press();
                    stage_ = Stage::OfferOpened;
                    since_ = now;
                }
                break;
            case Stage::OfferOpened:
                if (offer && offer->ActiveInHierarchy() && now - since_ > 1.2) {
                    // Availability decides the answer at this moment: a ready video is claimed,
                    // otherwise the offer is declined.
                    if (RewardedOffer::IsAvailable()) {
                        if (auto* claim = FindButton(offer, "Claim")) claim->Press();
                        reward_ = "claimed";
                    } else if (auto* no = FindButton(offer, "NoThanks")) {
                        no->Press();
                        reward_ = "declined";
                    }
                    stage_ = Stage::OfferAnswered;
                    since_ = now;
                }
                break;
            case Stage::OfferAnswered:
                // A claimed video closes the offer when it has played; wait for the panel.
                if (panel && panel->ActiveInHierarchy() &&
                    (!offer || !offer->ActiveInHierarchy()) && now - since_ > 2.0) {
                    // Reported before Continue is pressed, while the tutorial's name and the coins
                    // still belong to this run.
                    Report();
                    if (auto* go = FindButton(panel, "Continue")) go->Press();
                    stage_ = Stage::Done;
                } else if (now - since_ > 40) {
                    // No video came: decline after all.
                    if (auto* no = FindButton(offer, "NoThanks")) no->Press();
                    reward_ = "declined";
                    // Restarts the wait without changing the stage, so the panel is checked again
                    // after 2 s and another decline follows after 40 s.
                    since_ = now;
                }
                break;
            default:
                break;
        }
        (void)root;
    }

    void Report() {
        std::ostringstream o;
        o << "{\"tutorial\":\"" << current_
          << "\",\"outcome\":\"complete\",\"seconds\":" << static_cast<int>(std::lround(seconds_))
          << ",\"reward\":\"" << reward_
          << "\",\"coins\":" << (SaveData::Instance ? SaveData::Instance->Coins : 0)
          << ",\"next\":\"MainMenu\"}";
        // Flushed at once, so a program reading the output sees the line even if the run is cut
        // short.
        std::cout << o.str() << std::endl;
        lines += o.str() + "\n";
        ++completed;
        Rz::Log::Info("Autoplay: " + current_ + " tutorial done");
    }

    std::string current_;
    Stage stage_ = Stage::Playing;
    // Game time in seconds: when the tutorial began, when the current finishing stage began, and
    // how long the playing took.
    double start_ = 0, since_ = 0, seconds_ = 0;
    std::string reward_ = "declined";
    bool pedalPressed_ = false, arrowPressed_ = false;
    Rz::Vec2 move_{0};
    float turn_ = 0;
};

// The pilot of the current engine, if it has one.
PilotModule* Pilot() {
    Rz::Engine* engine = Rz::Engine::TryCurrent();
    // Null when no engine is running or the pilot was not installed; the functions below turn that
    // into an empty or zero result.
    return engine ? engine->FindModule<PilotModule>() : nullptr;
}

}  // namespace

void TutorialPilot::Install(Rz::Engine& engine) {
    // A second call changes nothing, so the lines and the count gathered so far survive it.
    if (!engine.FindModule<PilotModule>()) engine.AddModule(std::make_unique<PilotModule>());
}

std::optional<Rz::Vec2> TutorialPilot::StickFor(Rz::GameObject* stick) {
    auto* pilot = Pilot();
    return pilot ? pilot->StickFor(stick) : std::nullopt;
}

std::string TutorialPilot::Lines() {
    auto* pilot = Pilot();
    return pilot ? pilot->lines : std::string();
}

int TutorialPilot::Completed() {
    auto* pilot = Pilot();
    return pilot ? pilot->completed : 0;
}
