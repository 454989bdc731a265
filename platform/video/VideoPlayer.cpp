/*
 * Plays a video by keeping one decoded picture waiting with its due time. Play opens the file and
 * primes the first picture; Update advances a clock, moves due pictures into the target texture
 * and primes the next. When none is waiting, Update decides between error, loop and stop.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Rz {

namespace {
// At most this many pictures are decoded in one frame, so a slow frame never snowballs.
constexpr int kMaxDecodesPerFrame = 4;

std::string LocalPath(const std::string& url) {
    constexpr std::string_view scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) == 0) return url.substr(scheme.size());
    return url;
}
}  // namespace

void VideoPlayer::Start() {
    if (playOnAwake && !url.empty()) Play();
}

bool VideoPlayer::Prime() {
    havePending_ = decoder_.NextFrame(pending_, pendingAt_);
    return havePending_;
}

bool VideoPlayer::Play() {
    Stop();
    const std::string path = LocalPath(url);
    if (path.find("://") != std::string::npos) {
        Log::Error("Video player: only local files can be played, not " + url);
        return false;
    }
    std::string error;
    if (!decoder_.Open(path, &error)) {
        Log::Error("Video player: " + error);
        return false;
    }
    if (!Prime()) {
        Log::Error("Video player: no picture in " + path);
        decoder_.Close();
        return false;
    }
    playing_ = true;
    // Starting the clock at the first picture's time makes it due on the next Update.
    time_ = pendingAt_;
    framesShown_ = 0;
    return true;
}

// The target texture keeps the last picture shown.
void VideoPlayer::Stop() {
    playing_ = false;
    havePending_ = false;
    decoder_.Close();
}

void VideoPlayer::Update() {
    if (!playing_) return;
    time_ += static_cast<double>(Time::UnscaledDeltaTime());
    // If several pictures are due, the last one wins: at 25 per second, a first step of 0.1
    // seconds passes those at 0, 0.04 and 0.08.
    for (int i = 0; i < kMaxDecodesPerFrame && havePending_ && pendingAt_ <= time_; ++i) {
        targetTexture->width = decoder_.Width();
        targetTexture->height = decoder_.Height();
        // The swap hands the old pixel buffer back to the decoder to refill.
        targetTexture->pixels.swap(pending_);
        targetTexture->version += 1;
        ++framesShown_;
        Prime();
    }
    if (havePending_) return;
    if (!decoder_.Error().empty()) {
        Log::Error("Video player: " + decoder_.Error());
        Stop();
        return;
    }
    // The end: listeners may stop or replace the video.
    const std::string playing = url;
    loopPointReached.Raise();
    // A listener that stopped the player or changed the address has taken over, so leave its state
    // alone.
    if (!playing_ || url != playing) return;
    if (isLooping && decoder_.Rewind() && Prime()) {
        time_ = pendingAt_;
        return;
    }
    Stop();
}

void VideoPlayer::OnDestroy() {
    Stop();
    loopPointReached.Clear();
}

}  // namespace Rz
