#pragma once
// What a bot watches on the mediation while it plays, whoever asks for the ads: a state that
// sticks (a show, the background-ads pause or the app-open loader held far past the time
// limits), a reward paid more than once for one show, the faults met (shows that failed, shows
// the watchdog released, rewarded ads closed early) and the full-screen ads shown, in all and
// after the first fault.
//
//   watch.Frame(pivra, Rz::Time::RealTime());   // every frame once the mediation is up
//   watch.Clean();                              // for the verdict

#include <map>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

class Pivra;

class MediationWatch {
  public:
    MediationWatch() = default;
    ~MediationWatch();
    MediationWatch(const MediationWatch&) = delete;
    MediationWatch& operator=(const MediationWatch&) = delete;

    void Frame(Pivra& p, double now);

    // Nothing stuck, nothing paid twice, and ads still shown once a fault was met.
    bool Clean() const;
    const std::vector<std::string>& Stuck() const { return stuck_; }
    int DoubleRewards() const;
    int Rewards() const { return rewards_; }
    int OverlaysShown() const { return overlays_; }
    int Faults() const { return faults_; }
    int ShownAfterFirstFault() const { return shownAfterFault_; }
    // Records what a pilot saw on its own (e.g. that the mediation never started); false when
    // it was already recorded.
    bool NoteStuck(const std::string& what);
    // "stuck":[...],"doubleRewards":n,"rewards":n,"overlaysShown":n,"faults":n,
    // "shownAfterFirstFault":n (the fields of a pilot's result line)
    std::string Fields() const;

  private:
    void Stuck(Pivra& p, const std::string& what);

    bool subscribed_ = false;
    Rz::Event<>::Token rewardToken_{};
    int watchedShow_ = 0, overlayId_ = 0;
    double showSince_ = 0, pauseSince_ = -1, loaderSince_ = -1;
    int rewards_ = 0, overlays_ = 0, faults_ = 0, shownAfterFault_ = 0;
    std::map<int, int> rewardsByShow_;
    std::vector<std::string> stuck_;
};
