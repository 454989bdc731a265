#include "app/autoplay/AdsPilot.h"

#include <map>
#include <random>
#include <vector>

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

class PastFirstMode final : public Game::IPlayerProgress {
  public:
    bool FirstModePlayed() const override { return true; }
};

class AdsPilotModule final : public Rz::EngineModule {
  public:
    AdsPilotModule(int levels, uint64_t seed)
        : levels_(levels), rng_(static_cast<uint32_t>(seed)) {}
    ~AdsPilotModule() override {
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
            if (now > 120) Finish("the mediation did not start within 120 s");
            return;
        }
        if (!subscribed_) {
            subscribed_ = true;
            Rz::Ref<Pivra> ref(p);
            Pivra::OnRewardedVideoCompleteEvent.Add([this, ref] {
                if (auto* q = ref.Get()) ++rewardsByShow_[q->CurrentShow().id];
                ++rewards_;
            });
            levelStart_ = now;
            Rz::Log::Info("AdsPilot: playing " + std::to_string(levels_) + " level ends");
        }
        Watch(*p, now);
        Player(now);
        Levels(*p, now);
    }

    std::string Result() const {
        std::string stuck = "[";
        for (size_t i = 0; i < stuck_.size(); ++i)
            stuck += std::string(i ? "," : "") + "\"" + stuck_[i] + "\"";
        stuck += "]";
        int doubles = 0;
        for (const auto& [id, n] : rewardsByShow_)
            if (n > 1) doubles += n - 1;
        return "{\"adPilot\":{\"levels\":" + std::to_string(level_) +
               ",\"finished\":" + (finished_ ? "true" : "false") + ",\"stuck\":" + stuck +
               ",\"doubleRewards\":" + std::to_string(doubles) +
               ",\"rewards\":" + std::to_string(rewards_) +
               ",\"rewardedAsked\":" + std::to_string(rewardedAsked_) +
               ",\"overlaysShown\":" + std::to_string(overlays_) +
               ",\"faults\":" + std::to_string(faults_) +
               ",\"shownAfterFirstFault\":" + std::to_string(shownAfterFault_) +
               ",\"earlyCloses\":" + std::to_string(earlyCloses_) + "}}";
    }
    bool Passed() const {
        int doubles = 0;
        for (const auto& [id, n] : rewardsByShow_)
            if (n > 1) doubles += n - 1;
        return finished_ && level_ >= levels_ && stuck_.empty() && doubles == 0 &&
               (faults_ == 0 || shownAfterFault_ > 0);
    }
    bool finished_ = false;

  private:
    void Finish(const std::string& why) {
        if (!why.empty()) stuck_.push_back(why);
        finished_ = true;
        Rz::Log::Info("AdsPilot: finished");
    }

    // What must never last: a show, the pause or the loader held far past the time limits.
    void Watch(Pivra& p, double now) {
        const double cap = Pivra::ShowCloseTimeout + Pivra::RewardAfterCloseGrace + 10;
        const auto& show = p.CurrentShow();
        if (show.active && show.id != watchedShow_) {
            watchedShow_ = show.id;
            showSince_ = now;
        }
        if (show.active && now - showSince_ > cap) Stuck(p, "a show held past the time limit");
        pauseSince_ = p.pauseBackgroundAds ? (pauseSince_ < 0 ? now : pauseSince_) : -1;
        if (pauseSince_ >= 0 && now - pauseSince_ > cap) Stuck(p, "background ads paused for good");
        const bool loader = p.appOpenLoader && p.appOpenLoader->ActiveSelf();
        const bool appOpen = show.active && show.format == Pivra::AdFormat::AppOpen;
        loaderSince_ = loader && !appOpen ? (loaderSince_ < 0 ? now : loaderSince_) : -1;
        if (loaderSince_ >= 0 && now - loaderSince_ > 10) Stuck(p, "the app-open loader left up");
        const auto& t = p.Totals();
        faults_ = t.showFailures + t.watchdogReleases + t.earlyCloses;
    }
    void Stuck(Pivra& p, const std::string& what) {
        for (const auto& s : stuck_)
            if (s == what) return;
        stuck_.push_back(what);
        Rz::Log::Error("AdsPilot: " + what + " (pause " + (p.pauseBackgroundAds ? "set" : "clear") +
                       ")");
    }

    // Closes the test ads like a player: after the reward, sometimes before it.
    void Player(double now) {
        Rz::SandboxOverlay* o = Rz::SandboxAds::ActiveOverlay();
        if (!o) return;
        if (o->id != overlayId_) {
            overlayId_ = o->id;
            ++overlays_;
            if (faults_ > 0) ++shownAfterFault_;
            const bool rewarded = o->format == Rz::SandboxFormat::Rewarded;
            const bool early = rewarded && Roll() < 0.15;
            if (early) ++earlyCloses_;
            closeAt_ = now + (rewarded && !early ? o->countdown + 0.5 : 2.0);
        }
        if (now >= closeAt_) Rz::SandboxAds::CloseOverlay(o->id);
    }

    // One level: some play, then the level end's ads; the next level once the screen is clear.
    void Levels(Pivra& p, double now) {
        if (level_ >= levels_) {
            if (!Rz::SandboxAds::ActiveOverlay() && !p.CurrentShow().active) Finish("");
            return;
        }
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
        if (endAsked_ && reviveAt_ < 0 && coinsAt_ < 0 && now >= nextAt_ && Idle(p)) {
            ++level_;
            endAsked_ = false;
            levelStart_ = now;
            Rz::Log::Info("AdsPilot: level " + std::to_string(level_) + " done");
        }
    }
    bool Idle(Pivra& p) const {
        return !Rz::SandboxAds::ActiveOverlay() && !p.CurrentShow().active;
    }
    void AskRewarded(const char* placement) {
        ++rewardedAsked_;
        AdsManager::ShowRewardedVideo(placement);
        if (Roll() < 0.3) AdsManager::ShowRewardedVideo(placement);  // a double tap
    }
    double Roll() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

    int levels_;
    std::mt19937 rng_;
    bool subscribed_ = false;
    bool progressProvided_ = false;
    int level_ = 0;
    bool endAsked_ = false;
    double levelStart_ = 0, reviveAt_ = -1, coinsAt_ = -1, nextAt_ = 0, closeAt_ = 0;
    int overlayId_ = 0, overlays_ = 0, shownAfterFault_ = 0, faults_ = 0, earlyCloses_ = 0;
    int watchedShow_ = 0;
    double showSince_ = 0, pauseSince_ = -1, loaderSince_ = -1;
    int rewards_ = 0, rewardedAsked_ = 0;
    std::map<int, int> rewardsByShow_;
    std::vector<std::string> stuck_;
};

}  // namespace

void AdsPilot::Install(Rz::Engine& engine, int levels, uint64_t seed) {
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
