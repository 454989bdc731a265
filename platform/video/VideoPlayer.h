#pragma once
// A component that plays a video file into a picture (its target texture) in real time, for a
// UI element to show (platform/ui/RawImage.h). It plays from an address: a local file path
// ("file://" optional). It raises loopPointReached each time the video reaches its end, then
// starts over when looping, else stops. A file that cannot be played is logged and leaves the
// player stopped.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeInfo.h"
#include "platform/render/FrameData.h"
#include "platform/video/VideoDecoder.h"

namespace Rz {

class VideoPlayer : public Behaviour {
    RZ_COMPONENT(VideoPlayer)
  public:
    std::string url;
    bool isLooping = true;
    bool playOnAwake = false;

    template <class V>
    void Fields(V& v) {
        v("url", url);
        v("isLooping", isLooping);
        v("playOnAwake", playOnAwake);
    }

    // The picture the video is drawn into, made with the player.
    std::shared_ptr<RgbaImage> targetTexture = std::make_shared<RgbaImage>();
    Event<> loopPointReached;

    // Plays `url` from its start; false when it cannot be opened.
    bool Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Pictures shown since Play (tests, the bot).
    int FramesShown() const { return framesShown_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool Prime();
    VideoDecoder decoder_;
    std::vector<uint8_t> pending_;
    double pendingAt_ = 0;
    bool havePending_ = false;
    bool playing_ = false;
    double time_ = 0;
    int framesShown_ = 0;
};

}  // namespace Rz
