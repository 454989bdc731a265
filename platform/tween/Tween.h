#pragma once
// A handle to a running tween: it changes a value over time on the game clock (or real time,
// with SetUpdate(true)) and plays as soon as it is made. Settings chain:
//
//   Tw::DOScale(t, 1.1f, 0.5f).SetEase(Ease::Linear).OnComplete([this] { Hide(); });
//
// A tween with a target ends quietly (no value written, no callback) once its target is
// destroyed. An empty handle accepts every call and does nothing.

#include <functional>
#include <memory>

#include "platform/tween/TweenNode.h"

namespace Rz {

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Real time (unaffected by the time scale) when true; game time otherwise.
    Tween& SetUpdate(bool realtime);
    // `loops` times in all (-1: for ever), restarting or going back and forth.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTarget(Ref<Object> target);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    // Stops it for good; with `complete`, first jumps to its end (values and OnComplete).
    void Kill(bool complete = false);
    void Pause();
    void Play();
    // From the start again (after its delay), also after it completed.
    void Restart();

    // Not killed, not complete, and its target (if any) still there.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // One loop, without the delay.
    float Duration() const;
    // Seconds since the delay began.
    float Elapsed() const;
    explicit operator bool() const { return static_cast<bool>(node_); }

    const std::shared_ptr<detail::TweenNode>& Node() const { return node_; }

  protected:
    std::shared_ptr<detail::TweenNode> node_;
};

}  // namespace Rz
