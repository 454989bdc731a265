/*
 * Judges the mediation by polling it: Frame times how long a show, the background-ads pause and
 * the app-open loader are held, and counts the overlays and faults met. Rewards arrive apart from
 * that, through a handler that the first Frame call adds and that files each payment under the
 * current show's id. The handler captures this, so the destructor has to remove it.
 */
#include "app/autoplay/MediationWatch.h"

#include "mediation/Pivra.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/sdk/SandboxAds.h"

MediationWatch::~MediationWatch() {
    if (subscribed_) Pivra::OnRewardedVideoCompleteEvent.Remove(rewardToken_);
}

void MediationWatch::Frame(Pivra& p, double now) {
    if (!subscribed_) {
        subscribed_ = true;
        Rz::Ref<Pivra> ref(&p);
        rewardToken_ = Pivra::OnRewardedVideoCompleteEvent.Add([this, ref] {
            if (auto* q = ref.Get()) ++rewardsByShow_[q->CurrentShow().id];
            ++rewards_;
        });
    }
    // Both of the mediation's own limits must run out, plus 10 s of slack, before a hold counts as
    // stuck.
    const double cap = Pivra::ShowCloseTimeout + Pivra::RewardAfterCloseGrace + 10;
    const auto& show = p.CurrentShow();
    if (show.active && show.id != watchedShow_) {
        watchedShow_ = show.id;
        showSince_ = now;
    }
    if (show.active && now - showSince_ > cap) Stuck(p, "a show held past the time limit");
    // -1 means not paused. The first paused frame stores its time and later ones keep it: a pause
    // begun at 100 is still timed from 100 at 130.
    pauseSince_ = p.pauseBackgroundAds ? (pauseSince_ < 0 ? now : pauseSince_) : -1;
    if (pauseSince_ >= 0 && now - pauseSince_ > cap) Stuck(p, "background ads paused for good");
    const bool loader = p.appOpenLoader && p.appOpenLoader->ActiveSelf();
    const bool appOpen = show.active && show.format == Pivra::AdFormat::AppOpen;
    loaderSince_ = loader && !appOpen ? (loaderSince_ < 0 ? now : loaderSince_) : -1;
    if (loaderSince_ >= 0 && now - loaderSince_ > 10) Stuck(p, "the app-open loader left up");
    const auto& t = p.Totals();
    faults_ = t.showFailures + t.watchdogReleases + t.earlyCloses;

    // faults_ is already refreshed for this frame, so an overlay first seen together with the
    // first fault counts as shown after it.
    if (const Rz::SandboxOverlay* o = Rz::SandboxAds::ActiveOverlay(); o && o->id != overlayId_) {
        overlayId_ = o->id;
        ++overlays_;
        if (faults_ > 0) ++shownAfterFault_;
    }
}

int MediationWatch::DoubleRewards() const {
    int doubles = 0;
    // Payments beyond the first count, so a show paid three times adds 2.
    for (const auto& [id, n] : rewardsByShow_)
        if (n > 1) doubles += n - 1;
    return doubles;
}

bool MediationWatch::Clean() const {
    return stuck_.empty() && DoubleRewards() == 0 && (faults_ == 0 || shownAfterFault_ > 0);
}

bool MediationWatch::NoteStuck(const std::string& what) {
    // A held state is reported again on every frame; this search keeps it to one entry and one log
    // line.
    for (const auto& s : stuck_)
        if (s == what) return false;
    stuck_.push_back(what);
    return true;
}

void MediationWatch::Stuck(Pivra& p, const std::string& what) {
    if (NoteStuck(what))
        Rz::Log::Error("MediationWatch: " + what + " (pause " +
                       (p.pauseBackgroundAds ? "set" : "clear") + ")");
}

std::string MediationWatch::Fields() const {
    std::string stuck = "[";
    for (size_t i = 0; i < stuck_.size(); ++i)
        stuck += std::string(i ? "," : "") + "\"" + stuck_[i] + "\"";
    stuck += "]";
    return "\"stuck\":" + stuck + ",\"doubleRewards\":" + std::to_string(DoubleRewards()) +
           ",\"rewards\":" + std::to_string(rewards_) +
           ",\"overlaysShown\":" + std::to_string(overlays_) +
           ",\"faults\":" + std::to_string(faults_) +
           ",\"shownAfterFirstFault\":" + std::to_string(shownAfterFault_);
}
