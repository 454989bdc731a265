#pragma once
// One rewarded-video offer of a screen (the tutorial's reward, free coins, the wheel's extra
// spin): one handler per show, and it pays once.
//
// Show subscribes to the ad service's rewarded-video-complete and -closed notifications and
// shows the video; whichever comes first drops both handlers, then pays (complete) or tells
// the owner (closed: watched only in part, failed, or never shown). So a video closed early
// leaves nothing behind that could pay on a later video. One offer of an engine waits at a
// time: while its video is on screen another offer's Show is refused, and a second Show of
// the same offer shows nothing more. Cancel, and the owner's destruction with its scene, drop
// the handlers too.

#include <functional>
#include <string>

class RewardedOffer {
  public:
    RewardedOffer() = default;
    RewardedOffer(const RewardedOffer&) = delete;
    RewardedOffer& operator=(const RewardedOffer&) = delete;
    ~RewardedOffer() { Cancel(); }

    // Whether the ad service has a rewarded video ready (false without the service).
    static bool IsAvailable();
    // Shows a rewarded video for `placement`: `onEarned` runs once when it is watched to the
    // end, `onClosed` (if given) once when it ends without the reward. True while the video
    // runs; false when nothing is shown (no video ready, another offer's video on screen, or
    // the service answered at once that none could be shown), and then nothing waits and
    // `onClosed` is not called.
    bool Show(const std::string& placement, std::function<void()> onEarned,
              std::function<void()> onClosed = {});
    // Drops the waiting handlers, if any.
    void Cancel();
    bool Waiting() const { return earnedToken_ != 0; }

  private:
    void Earned();
    void Closed();

    int earnedToken_ = 0, closedToken_ = 0;
    bool asking_ = false;  // inside the service's ShowRewardedVideo
    std::function<void()> onEarned_, onClosed_;
};
