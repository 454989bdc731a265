#pragma once
// Tweens played on one timeline: Append puts a step after the steps so far, Join runs it with
// the last appended step, Insert at a given time. The sequence's own ease bends the whole
// timeline (a bounce over two steps), each step keeps its own ease inside its span, and a step
// reads its start values when the timeline first reaches it, so steps chain.
//
//   auto s = Tw::MakeSequence();
//   s.Append(Tw::DOScale(t, 1.2f, 0.2f)).Join(Tw::DOMoveY(t, y + 0.2f, 0.2f))
//    .Append(Tw::DOScale(t, 1.f, 0.2f)).Join(Tw::DOMoveY(t, y, 0.2f));
//   s.SetEase(Ease::OutBounce);

#include <functional>

#include "platform/tween/Tween.h"

namespace Rz {

class Sequence : public Tween {
  public:
    // An empty handle; Tw::MakeSequence() or Create() make a running sequence.
    Sequence() = default;
    static Sequence Create();

    // A step taken over by the sequence (it no longer runs on its own). Endless loops inside a
    // sequence play once.
    Sequence& Append(Tween step);
    Sequence& Join(Tween step);
    Sequence& Insert(float at, Tween step);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
};

}  // namespace Rz
