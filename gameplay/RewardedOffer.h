#pragma once
// One rewarded-video offer of a screen (the tutorial's reward, free coins, the wheel's extra
// spin): at most one handler per show, and it pays once.
//
// Show subscribes a single handler to the ad service's rewarded-video-complete notification and
// shows the video; the handler unsubscribes itself before it pays. A new Show (of this offer or
// of any other offer) first drops a handler still waiting, since only one video plays at a time
// and a video closed early never completes; Cancel, and the owner's destruction with its scene,
// drop it too. So an early-closed video leaves nothing behind that could pay on a later video.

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
    // Shows a rewarded video for `placement`; `onEarned` runs once when it is watched to the end.
    // False (and nothing subscribed) when no video is ready.
    bool Show(const std::string& placement, std::function<void()> onEarned);
    // Drops the waiting handler, if any.
    void Cancel();
    bool Waiting() const { return token_ != 0; }

  private:
    void Earned();

    int token_ = 0;
    std::function<void()> onEarned_;
    // The offer whose handler waits now (one video at a time).
    static inline RewardedOffer* waiting_ = nullptr;
};
