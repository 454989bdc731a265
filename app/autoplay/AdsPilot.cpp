/*
 * Plays a given number of simulated level ends against the sandbox ads and reports how the
 * mediation coped. Once the mediation is initialized, each frame feeds the watch, closes an open
 * test ad as a player would, and then moves the level script on. The script asks for the level
 * end's ad, after a loss for a revive reward, and then for a coin reward, waiting for a clear
 * screen before each reward. The static functions reach the module through one pointer shared by
 * the whole file.
 */
#include "app/autoplay/AdsPilot.h"

#include <random>

#include "app/autoplay/MediationWatch.h"
#include "interfaces/GameServices.h"
#include "interfaces/IPlayerProgress.h"
#include "mediation/Pivra.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sdk/SandboxAds.h"
#include "project/AdsManager.h"

namespace {

using VornikGames::Shared::PlacementNames;

class AdsPilotModule;
AdsPilotModule* pilot = nullptr;

// Answers yes whatever the save record holds.
class PastFirstMode final : public Game::IPlayerProgress {
  public:
    bool FirstModePlayed() const override { return true; }
};

class AdsPilotModule final : public Rz::EngineModule {
  public:
    AdsPilotModule(int levels, uint64_t seed)
        : levels_(levels), rng_(static_cast<uint32_t>(seed)) {}
    ~AdsPilotModule() override {
        // A second Install may have pointed this at a newer module, which must stay reachable.
        if (pilot == this) pilot = nullptr;
    }

    void BeginFrame() override {
        if (finished_) return;
        // The pilot plays as someone past the first mode, so interstitials are asked for.
        if (!progressProvided_) {
            progressProvided_ = true;
            if (auto* services = Game::GameServices::Current())
                services->Provide<Game::IPlayerProgress>(std::make_shared<PastFirstMode>());
        }
        Pivra* p = Pivra::Instance();
        const double now = Rz::Time::RealTime();
        if (!p || !p->IsInitialized()) {
            // Giving up here leaves level_ at 0, so Passed stays false for a run that asked for
            // levels.
            if (now > 120) Finish("the mediation did not start within 120 s");
            return;
        }
        if (!started_) {
            started_ = true;
            levelStart_ = now;
            Rz::Log::Info("AdsPilot: playing " + std::to_string(levels_) + " level ends");
        }
        // The watch looks first, so it sees the state before this frame's closes and requests
        // change it.
        watch_.Frame(*p, now);
        Player(now);
        Levels(*p, now);
    }

    std::string Result() const {
        return "{\"adPilot\":{\"levels\":" + std::to_string(level_) +
               ",\"finished\":" + (finished_ ? "true" : "false") + "," + watch_.Fields() +
               ",\"rewardedAsked\":" + std::to_string(rewardedAsked_) +
               ",\"earlyCloses\":" + std::to_string(earlyCloses_) + "}}";
    }
    // Finishing is not enough: the levels must have been played to the end and the watch must have
    // nothing to object to.
    bool Passed() const { return finished_ && level_ >= levels_ && watch_.Clean(); }
    bool finished_ = false;

  private:
    void Finish(const std::string& why) {
        // An empty reason marks the ordinary end; anything else is noted as being stuck.
        if (!why.empty()) watch_.NoteStuck(why);
        finished_ = true;
        Rz::Log::Info("AdsPilot: finished");
    }

    // Closes the test ads like a player: after the reward, sometimes before it.
    void Player(double now) {
        Rz::SandboxOverlay* o = Rz::SandboxAds::ActiveOverlay();
        if (!o) return;
        // A new id means a new ad, so the dice are rolled and the closing time is fixed once per
        // ad, not on each frame.
        if (o->id != overlayId_) {
            overlayId_ = o->id;
            const bool rewarded = o->format == Rz::SandboxFormat::Rewarded;
            const bool early = rewarded && Roll() < 0.15;
            if (early) ++earlyCloses_;
            // A rewarded ad with a countdown of 5 that is first seen at 100 closes at 105.5, after
            // its reward. An early close, or an ad of another format, comes at 102.
            closeAt_ = now + (rewarded && !early ? o->countdown + 0.5 : 2.0);
        }
        if (now >= closeAt_) Rz::SandboxAds::CloseOverlay(o->id);
    }

    // One level: some play, then the level end's ads; the next level once the screen is clear.
    void Levels(Pivra& p, double now) {
        if (level_ >= levels_) {
            // The last level's ads may still be showing, so the end waits until they are gone.
            if (!Rz::SandboxAds::ActiveOverlay() && !p.CurrentShow().active) Finish("");
            return;
        }
        // For a level that starts at 0 with the screen clear at each due time, the end's ad comes
        // just after 20. A loss then brings the revive offer at about 24, the coins at 36 and the
        // next level at 48; a win brings the coins at 24 and the next level at 36. An ad still on
        // screen delays its step and those after it, because each time is counted from the step
        // before.
        if (!endAsked_ && now - levelStart_ > 20) {
            endAsked_ = true;
            const bool won = Roll() < 0.5;
            AdsManager::ShowAds(won ? PlacementNames::LevelComplete : PlacementNames::LevelFailed);
            if (!won) {
                reviveAt_ = now + 4;  // after the interstitial, the revive offer
            } else {
                reviveAt_ = -1;
                coinsAt_ = now + 4;
            }
        }
        if (reviveAt_ > 0 && now >= reviveAt_ && Idle(p)) {
            reviveAt_ = -1;
            AskRewarded("RevivePlayer");
            coinsAt_ = now + 12;
        }
        if (coinsAt_ > 0 && now >= coinsAt_ && Idle(p)) {
            coinsAt_ = -1;
            AskRewarded("FreeCoins");
            nextAt_ = now + 12;
        }
        // nextAt_ keeps the previous level's time until the coins are asked for. The tests on
        // reviveAt_ and coinsAt_ keep that old time from ending the level too soon.
        if (endAsked_ && reviveAt_ < 0 && coinsAt_ < 0 && now >= nextAt_ && Idle(p)) {
            ++level_;
            endAsked_ = false;
            levelStart_ = now;
            Rz::Log::Info("AdsPilot: level " + std::to_string(level_) + " done");
        }
    }
    bool Idle(Pivra& p) const {
        // Both sides must be clear: the sandbox's overlay and the show that the mediation has on
        // record.
        return !Rz::SandboxAds::ActiveOverlay() && !p.CurrentShow().active;
    }
    void AskRewarded(const char* placement) {
        // Counts offers, not calls: a double tap adds one.
        ++rewardedAsked_;
        AdsManager::ShowRewardedVideo(placement);
        if (Roll() < 0.3) AdsManager::ShowRewardedVideo(placement);  // a double tap
    }
    // Each call uses up one number of the seeded sequence, so an added or dropped roll changes the
    // later decisions for the same seed.
    double Roll() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

    int levels_;
    std::mt19937 rng_;
    bool started_ = false;
    bool progressProvided_ = false;
    int level_ = 0;
    bool endAsked_ = false;
    // In reviveAt_ and coinsAt_, -1 means that nothing is due; the other values are real time in
    // seconds.
    double levelStart_ = 0, reviveAt_ = -1, coinsAt_ = -1, nextAt_ = 0, closeAt_ = 0;
    int overlayId_ = 0, earlyCloses_ = 0, rewardedAsked_ = 0;
    MediationWatch watch_;
};

}  // namespace

void AdsPilot::Install(Rz::Engine& engine, int levels, uint64_t seed) {
    // The engine owns the module; the pointer only borrows it and is cleared by the module's
    // destructor.
    pilot = &engine.AddModule(std::make_unique<AdsPilotModule>(levels, seed));
}

bool AdsPilot::Installed() {
    return pilot != nullptr;
}

bool AdsPilot::Finished() {
    return pilot && pilot->finished_;
}

std::string AdsPilot::ResultLine() {
    return pilot ? pilot->Result() : std::string("{\"adPilot\":null}");
}

bool AdsPilot::Passed() {
    return pilot && pilot->Passed();
}
