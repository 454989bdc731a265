#pragma once
// The pause of background (app-open) ads, offered by the mediation library. While paused, no
// app-open ad comes up on its own, so returning from a full-screen ad or a form shows none.
// Pause takes effect at once; Resume releases the pause two seconds of real time later.

namespace Game {

class IBackgroundAds {
  public:
    static constexpr const char* kServiceName = "background ads";
    virtual ~IBackgroundAds() = default;
    virtual void PauseBackgroundAds() = 0;
    virtual void ResumeBackgroundAds() = 0;
};

}  // namespace Game
