/*
 * Plays a rampage level through the same input hooks a player's sticks and keys use, and reports
 * the result as one JSON line. At the start of a frame the module moves through waiting, playing,
 * ended and finished, and while playing it works out a move and a turn value that the hooks
 * installed in GameplayPorts hand to the game. The engine owns the module; the file-level pointer
 * lets the static functions and hooks reach it. Rearm starts the cycle again for another level in
 * the same process.
 */
#include "app/Autoplay.h"

#include <cmath>
#include <random>
#include <sstream>

#include "app/autoplay/RandomPilot.h"
#include "app/autoplay/TutorialPilot.h"
#include "core/GameManager.h"
#include "core/Lumo_GameController.h"
#include "core/SaveData.h"
#include "gameplay/GameplayPorts.h"
#include "gameplay/ModesManager.h"
#include "gameplay/OnTriggerEvent.h"
#include "gameplay/ParticleBoxesHit.h"
#include "gameplay/PropIndex.h"
#include "gameplay/RerizorController.h"
#include "gameplay/destruction.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"

namespace {

using VornikInteractive::Lumo::Generic::GameState;

// Flat direction on the ground.
Rz::Vec3 Flat(Rz::Vec3 v) {
    return {v.x, 0, v.z};
}

// Heading in degrees, 0 along +z, growing clockwise seen from above (as the turn stick turns).
float Heading(Rz::Vec3 v) {
    // For example +x gives 90 and -x gives -90.
    return std::atan2(v.x, v.z) * Rz::Math::Rad2Deg;
}

// Growth levels 0 to 3 each have one kind of prop to destroy, in the same order as counts_ and
// totals_.
PropType ObjectiveKind(int level) {
    switch (level) {
        case 0:
            return PropType::Fence;
        case 1:
            return PropType::Huts;
        case 2:
            return PropType::Cars;
        default:
            return PropType::Windmills;
    }
}

class AutoplayModule;
// Null whenever no module lives, and each hook tests it, so hooks left in the ports fall back to
// neutral input.
AutoplayModule* bot = nullptr;

class AutoplayModule final : public Rz::EngineModule {
  public:
    AutoplayModule(uint64_t seed, Autoplay::Pilot pilot)
        : seed_(seed), rng_(static_cast<uint32_t>(seed)), pilot_(pilot), random_(seed) {}
    ~AutoplayModule() override {
        // The comparison matters for Rearm, whose temporary module is destroyed while this pointer
        // still refers to the real one.
        if (bot == this) bot = nullptr;
    }

    void BeginFrame() override {
        PrepareSave();
        if (finished_) {
            move_ = {0, 0};
            turn_ = 0;
            return;
        }
        auto* gc = GameManager::Instance().GC.Get();
        // Nothing starts until both the mode manager and the tornado exist, so loading time is not
        // counted in the result.
        if (!ModesManager::Instance() || !Rz::FindObjectOfType<RerizorController>()) return;
        if (!started_) {
            started_ = true;
            startTime_ = Rz::Time::GameTime();
            Rz::Log::Info("Autoplay: playing with seed " + std::to_string(seed_));
        }
        if (!ended_) {
            bool lost =
                hazardLoss_ || GameManager::Instance().CurrentGameState == GameState::GameLoose;
            // A loss outranks a regular end: if both hold in the same frame, win_ becomes false.
            if ((gc && gc->IsGameEnd()) || lost) {
                ended_ = true;
                endTime_ = Rz::Time::GameTime();
                endReal_ = Rz::Time::RealTime();
                win_ = !lost;
                Snapshot();
            }
        }
        if (ended_) {
            move_ = {0, 0};
            turn_ = 0;
            // The result routine pays and writes the save within a moment of the end.
            if (Rz::Time::RealTime() - endReal_ > 1.0) {
                coinsAfter_ = SaveData::Instance ? SaveData::Instance->Coins : 0;
                finished_ = true;
                Rz::Log::Info("Autoplay: finished");
            }
            return;
        }
        NoteObjectives();
        // Kept up to date while the level runs, so a run cut short reports where it stood.
        Snapshot();
        endTime_ = Rz::Time::GameTime();
        CloseBriefing(gc);
        if (pilot_ == Autoplay::Pilot::Random)
            Mash(gc);
        else if (pilot_ == Autoplay::Pilot::Bot)
            Decide();
    }

    Rz::Vec2 StickFor(Rz::GameObject* stick) const {
        // The tutorial pilot has first say, so its steps are carried out even when this bot would
        // steer elsewhere.
        if (auto tutorial = TutorialPilot::StickFor(stick)) return *tutorial;
        auto* tornado = Rz::FindObjectOfType<RerizorController>();
        if (tornado && stick) {
            if (stick == tornado->joystick.Get()) return move_;
            if (stick == tornado->rotationJoystick.Get()) return {turn_, 0};
        }
        return {0, 0};
    }
    // Without on-screen sticks in the scene the bot steers with the keys instead.
    Rz::Vec3 KeysFor() const {
        auto* tornado = Rz::FindObjectOfType<RerizorController>();
        // One stick in the scene is enough to silence the keys, otherwise the same move would be
        // fed in twice.
        if (tornado && (tornado->joystick || tornado->rotationJoystick)) return {0, 0, 0};
        return {move_.x, move_.y, turn_};
    }

    void NoteLoss() {
        // Only leaves a mark; the next BeginFrame records the end. A loss reported after the end
        // cannot turn a win around.
        if (!ended_) hazardLoss_ = true;
    }

    bool Finished() const { return finished_; }

    void Rearm() {
        // Assigning a fresh module resets all the state at once, so what must last is copied out
        // first. The two random streams continue where they stood, so the next level does not
        // repeat the input of the previous one.
        const uint64_t seed = seed_;
        std::mt19937 rng = rng_;
        RandomPilot random = random_;
        *this = AutoplayModule(seed, pilot_);
        rng_ = rng;
        random_ = random;
        // The coins are taken on the next line, so PrepareSave must not read them again.
        saveReady_ = true;
        coinsBefore_ = SaveData::Instance ? SaveData::Instance->Coins : 0;
    }

    std::string Line() const {
        std::ostringstream o;
        // Built by hand without escaping, which works because the values are numbers and fixed
        // texts. A run cut short reads as outcome "loss" with reason "unfinished", and
        // lastObjectiveSecond is null until all objectives are done.
        o << "{\"mode\":\"rampage\",\"pilot\":\"" << PilotName() << "\",\"outcome\":\""
          << (win_ ? "win" : "loss") << "\",\"reason\":\"" << Reason()
          << "\",\"seconds\":" << static_cast<int>(std::lround(endTime_ - startTime_))
          << ",\"lastObjectiveSecond\":";
        if (lastObjective_ >= 0)
            o << static_cast<int>(std::lround(lastObjective_));
        else
            o << "null";
        o << ",\"growthLevel\":" << growth_ << ",\"fences\":" << counts_[0]
          << ",\"fencesTotal\":" << totals_[0] << ",\"huts\":" << counts_[1]
          << ",\"hutsTotal\":" << totals_[1] << ",\"cars\":" << counts_[2]
          << ",\"carsTotal\":" << totals_[2] << ",\"windmills\":" << counts_[3]
          << ",\"windmillsTotal\":" << totals_[3] << ",\"objectivesLeft\":" << objectivesLeft_
          << ",\"coinsBefore\":" << coinsBefore_ << ",\"coinsAfter\":" << coinsAfter_
          << ",\"seed\":" << seed_ << "}";
        return o.str();
    }

  private:
    const char* PilotName() const {
        switch (pilot_) {
            case Autoplay::Pilot::Random:
                return "random";
            case Autoplay::Pilot::Idle:
                return "idle";
            default:
                return "bot";
        }
    }

    std::string Reason() const {
        if (!ended_) return "unfinished";
        if (win_) return "objectives complete";
        if (hazardLoss_) return "hazard box at the first growth level";
        return "time up with " + std::to_string(objectivesLeft_) + " objectives open";
    }

    // The second at which the last open objective was done, once.
    void NoteObjectives() {
        auto* m = ModesManager::Instance();
        // The negative start value marks "not yet", so later frames with no open objectives do not
        // move the time.
        if (lastObjective_ < 0 && m && m->RampageObjectivesCount <= 0)
            lastObjective_ = Rz::Time::GameTime() - startTime_;
    }

    // Random input: the sticks and the boost button, each held a random while.
    void Mash(Lumo_GameController* gc) {
        random_.Update(Rz::Time::GameTime());
        move_ = random_.Move();
        turn_ = random_.Turn();
        // The press is asked for before the controller is tested, so it is used up even when there
        // is no controller to receive it.
        if (!random_.TakeButtonPress() || !gc) return;
        Rz::GameObject* boost = gc->boostButton.Get();
        if (boost && boost->ActiveInHierarchy())
            if (auto* b = boost->GetComponent<Rz::Button>()) b->Press();
    }

    // Reads the briefing for a second, then closes it as the player's tap would.
    void CloseBriefing(Lumo_GameController* gc) {
        auto* brief = gc ? gc->Interface.LevelBrief.Get() : nullptr;
        if (!brief || !brief->ActiveInHierarchy()) {
            // Forgetting the start time here gives the next briefing its own full second.
            briefSince_ = -1;
            return;
        }
        if (briefSince_ < 0) briefSince_ = Rz::Time::RealTime();
        if (Rz::Time::RealTime() - briefSince_ > 1.0) {
            gc->SendMessage("HideLevelBrief");
            briefSince_ = -1;
        }
    }

    void PrepareSave() {
        // Reads the coins once, on the first frame with a loaded save, so the reward at the end
        // shows up as a difference.
        if (saveReady_ || !SaveData::Instance) return;
        coinsBefore_ = SaveData::Instance->Coins;
        saveReady_ = true;
    }

    void Snapshot() {
        auto* m = ModesManager::Instance();
        // Without a manager the last values stay, so the report still holds them after the level
        // is unloaded.
        if (!m) return;
        growth_ = m->currentLevel;
        counts_[0] = m->FencesCounter, totals_[0] = m->TotalFences;
        counts_[1] = m->HutsCounter, totals_[1] = m->TotalHuts;
        counts_[2] = m->CarsCounter, totals_[2] = m->TotalCars;
        counts_[3] = m->WindMillsCounter, totals_[3] = m->TotalWindMills;
        objectivesLeft_ = m->RampageObjectivesCount;
    }

    // Picks the target and the sticks for this frame.
    void Decide() {
        // Cleared first, so an early return below leaves the tornado standing still.
        move_ = {0, 0};
        turn_ = 0;
        auto* tornado = Rz::FindObjectOfType<RerizorController>();
        auto* modes = ModesManager::Instance();
        if (!tornado || !modes) return;
        Rz::Transform& t = tornado->GetTransform();
        const Rz::Vec3 pos = Flat(t.Position());
        const int level = modes->currentLevel;
        if (level >= 4 || modes->RampageObjectivesCount <= 0) return;  // done: stay put, stay safe
        const PropType kind = ObjectiveKind(level);
        // The tornado's reach grows with it; keep clear by more than that.
        const float scale = modes->_player ? modes->_player->GetTransform().LocalScale().x : 0.5f;
        // At a scale of 0.5 the reach is 3, which gives a clearance of 12 around boxes at level 0
        // and 7 around props.
        const float reach = 6.f * scale;

        Rz::Vec3 target{0};
        float best = 1e9f;
        bool found = false;
        auto consider = [&](Rz::Vec3 p) {
            float d = glm::length(Flat(p) - pos);
            if (d < best) best = d, target = Flat(p), found = true;
        };
        std::vector<Rz::Vec3> avoid;  // props that must not be touched yet
        RefreshTargets();
        for (auto& [ref, idx] : props_) {
            destruction* d = ref.Get();
            // The PropIndex is a plain pointer from the same object, so it may be used only once
            // the Ref shows the prop is alive.
            if (!d || d->IsCrushed()) continue;
            Rz::Vec3 p = d->GetTransform().Position();
            // A prop with _isOnce set is neither a target nor an obstacle. Of the others, those of
            // the wanted kind compete by distance and those the tornado cannot destroy at this
            // level are kept clear of.
            if (idx->propType == kind && !d->_isOnce)
                consider(p);
            else if (!d->_isOnce && !PropIndex::CanDestroyProp(idx->propType, level))
                avoid.push_back(Flat(p));
        }
        // At this level the objects in cars_ compete with the car props for the nearest target.
        if (kind == PropType::Cars)
            for (auto& car : cars_)
                if (car) consider(car->GetTransform().Position());

        // The tiny offset keeps normalize from dividing by zero when the tornado stands exactly on
        // its target. With no target the heading turns by 0.01 radians per frame, a slow circle in
        // search of one.
        Rz::Vec3 desired = found ? glm::normalize(target - pos + Rz::Vec3{1e-4f, 0, 0})
                                 : Rz::Vec3{std::sin(wander_), 0, std::cos(wander_)};
        if (!found) wander_ += 0.01f;

        // Hazard boxes push the path aside; at the first growth level a touch loses the level.
        const float boxClear = reach + (level == 0 ? 9.f : 6.f);
        for (auto& box : boxes_) {
            if (!box) continue;
            Rz::Vec3 off = pos - Flat(box->GetTransform().Position());
            float d = glm::length(off);
            if (d < boxClear && d > 1e-3f) {
                Rz::Vec3 away = off / d;
                Rz::Vec3 side{-away.z, 0, away.x};
                // The sideways push is flipped to the side nearer the wanted heading, so the path
                // bends round the box instead of just backing off.
                if (glm::dot(side, desired) < 0) side = -side;
                // The push grows from 0 at the edge to nearly 1 at the centre. With a clearance of
                // 12 and a distance of 6 it is 0.5, adding 2 away and 1 sideways to a heading of
                // length 1, so avoiding wins over the target.
                float w = (boxClear - d) / boxClear;
                desired += away * (4.f * w) + side * (2.f * w);
            }
        }
        const float propClear = reach + 4.f;
        for (Rz::Vec3 p : avoid) {
            Rz::Vec3 off = pos - p;
            float d = glm::length(off);
            // An obstacle at the target's own position is ignored, as its push would keep the
            // tornado from arriving.
            if (found && glm::length(p - target) < 1e-3f) continue;
            if (d < propClear && d > 1e-3f)
                desired += off / d * (1.5f * (propClear - d) / propClear);
        }

        // Unstick after a while without progress.
        double now = Rz::Time::GameTime();
        if (now - lastCheck_ > 1.5) {
            // Less than 3 units in 1.5 seconds counts as stuck and starts 0.8 seconds in a random
            // direction. The second test keeps a running escape from being restarted.
            if (glm::length(pos - lastPos_) < 3.f && now - unstickUntil_ > 0)
                unstickUntil_ = now + 0.8, unstickDir_ = RandomDirection();
            lastCheck_ = now, lastPos_ = pos;
        }
        // Replaces the whole heading, pushes included, since opposing pushes may be what holds the
        // tornado in place.
        if (now < unstickUntil_) desired = unstickDir_;

        // Pushes can cancel out, and normalizing a zero vector would put NaN on the sticks.
        if (glm::length(desired) < 1e-4f) return;
        desired = glm::normalize(desired);
        // The stick is relative to where the tornado faces, so the world heading is turned into
        // its local axes: x sideways, z forward.
        Rz::Vec3 local = t.InverseTransformDirection(desired);
        Rz::Vec2 stick{local.x, local.z};
        if (glm::length(stick) > 1e-4f) move_ = glm::normalize(stick);
        float err = Heading(desired) - Heading(Flat(t.Forward()));
        // Wraps the difference so the turn takes the short way: wanted -170 and facing 170 gives
        // -340, which becomes 20 and a turn of about 0.44. From 45 degrees on the stick is fully
        // over.
        while (err > 180)
            err -= 360;
        while (err < -180)
            err += 360;
        turn_ = Rz::Math::Clamp(err / 45.f, -1.f, 1.f);
    }

    // The bot's own lists of props, cars and hazard boxes, gathered again only when the
    // scene's components changed and at most four times a second.
    void RefreshTargets() {
        const uint64_t version = Rz::detail::ComponentsVersion();
        const double now = Rz::Time::GameTime();
        // A change inside the quarter second is not lost: the old version number stays, so a later
        // call still sees the difference.
        if (version == targetsVersion_ || now - targetsTime_ < 0.25) return;
        targetsVersion_ = version;
        targetsTime_ = now;
        props_.clear();
        for (auto* d : Rz::FindObjectsOfTypeAnyOrder<destruction>())
            if (auto* idx = d->GetComponent<PropIndex>()) props_.emplace_back(d, idx);
        cars_.clear();
        for (auto* car : Rz::FindObjectsOfTypeAnyOrder<OnTriggerEvent>())
            cars_.emplace_back(car);
        boxes_.clear();
        for (auto* box : Rz::FindObjectsOfTypeAnyOrder<ParticleBoxesHit>())
            boxes_.emplace_back(box);
    }

    Rz::Vec3 RandomDirection() {
        float a = std::uniform_real_distribution<float>(0, 2 * Rz::Math::Pi)(rng_);
        return {std::sin(a), 0, std::cos(a)};
    }

    uint64_t seed_;
    std::mt19937 rng_;
    Autoplay::Pilot pilot_;
    RandomPilot random_;
    double lastObjective_ = -1;
    bool saveReady_ = false, started_ = false, ended_ = false, finished_ = false;
    bool win_ = false, hazardLoss_ = false;
    double startTime_ = 0, endTime_ = 0, endReal_ = 0, briefSince_ = -1;
    int growth_ = 0, objectivesLeft_ = 0, coinsBefore_ = 0, coinsAfter_ = 0;
    int counts_[4] = {0, 0, 0, 0}, totals_[4] = {0, 0, 0, 0};
    Rz::Vec2 move_{0};
    float turn_ = 0;
    float wander_ = 0;
    double lastCheck_ = 0, unstickUntil_ = 0;
    Rz::Vec3 lastPos_{0}, unstickDir_{0, 0, 1};
    std::vector<std::pair<Rz::Ref<destruction>, PropIndex*>> props_;
    std::vector<Rz::Ref<OnTriggerEvent>> cars_;
    std::vector<Rz::Ref<ParticleBoxesHit>> boxes_;
    uint64_t targetsVersion_ = 0;
    double targetsTime_ = -1;
};

}  // namespace

void Autoplay::Install(Rz::Engine& engine, uint64_t seed, Pilot pilot) {
    bot = &engine.AddModule(std::make_unique<AutoplayModule>(seed, pilot));
    TutorialPilot::Install(engine);
    auto& ports = GameplayPorts::Get();
    // The hooks look up the pointer when called instead of capturing the module, so they never
    // hold one that has been destroyed.
    ports.StickAxes = [](Rz::GameObject* stick) {
        return bot ? bot->StickFor(stick) : Rz::Vec2{0};
    };
    ports.KeyboardAxes = [] { return bot ? bot->KeysFor() : Rz::Vec3{0}; };
    // The handler already in place is kept and called after the note, so the game's own reaction
    // to a loss still happens.
    auto loose = ports.GameLoose;
    ports.GameLoose = [loose](int reason) {
        if (bot) bot->NoteLoss();
        if (loose) loose(reason);
    };
}

bool Autoplay::Finished() {
    return bot && bot->Finished();
}

void Autoplay::Rearm() {
    if (bot) bot->Rearm();
}

std::string Autoplay::ResultLine() {
    // Without a module the line still has a mode and an outcome, so a reader of the output can
    // parse it the same way.
    return bot ? bot->Line() : std::string("{\"mode\":\"rampage\",\"outcome\":\"none\"}");
}
