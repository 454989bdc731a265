#include "platform/tween/SequenceNode.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/Tween.h"

namespace Rz::detail {

void SequenceNode::AddStep(std::shared_ptr<TweenNode> node, float start) {
    if (!node) return;
    node->nested = true;
    if (node->loops < 0) node->loops = 1;
    duration = std::max(duration, start + node->Span());
    // Kept in order of start time (steps starting together in the order they came), which is
    // the order the play head meets them.
    auto at = std::upper_bound(steps.begin(), steps.end(), start,
                               [](float t, const Step& s) { return t < s.start; });
    steps.insert(at, {std::move(node), start});
}

void SequenceNode::AddCallback(float at, std::function<void()> fn) {
    duration = std::max(duration, at);
    auto pos = std::upper_bound(callbacks.begin(), callbacks.end(), at,
                                [](float t, const Callback& c) { return t < c.at; });
    callbacks.insert(pos, {at, std::move(fn)});
}

void SequenceNode::Rewind() {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        it->node->Rewind();
    for (auto& c : callbacks)
        c.fired = false;
    head_ = 0;
    moved_ = false;
    complete = false;
}

int SequenceNode::KillTarget(const Object* t, bool completeIt) {
    int n = 0;
    for (auto& s : steps) {
        if (s.node->killed) continue;
        if (s.node->TargetIs(t)) {
            Tween(s.node).Kill(completeIt);
            ++n;
        } else if (auto* inner = dynamic_cast<SequenceNode*>(s.node.get())) {
            n += inner->KillTarget(t, completeIt);
        }
    }
    return n;
}

void SequenceNode::Apply(float fraction, int loop) {
    if (loop != loop_) {
        if (loopType == LoopType::Restart) {
            // Finish the loop that ended, then play the steps afresh.
            MoveHead(duration);
            Rewind();
        }
        loop_ = loop;
    }
    MoveHead(EaseValue(ease, fraction) * duration);
}

void SequenceNode::MoveHead(float to) {
    const float from = moved_ ? head_ : 0.f;
    const bool forward = to >= from;
    const float lo = std::min(from, to), hi = std::max(from, to);
    auto visit = [&](Step& s) {
        if (s.node->killed) return;
        const float span = s.node->Span();
        if (s.start > hi || s.start + span < lo) return;
        s.node->GoTo(std::clamp(to - s.start, 0.f, span));
    };
    // Forwards, a callback runs before the steps that start at or after its point, so what it
    // sees is the timeline up to there.
    auto fireUpTo = [&](float limit) {
        for (size_t i = 0; i < callbacks.size(); ++i) {
            auto& c = callbacks[i];
            if (c.at > limit) break;
            if (c.fired) continue;
            c.fired = true;
            if (c.fn) c.fn();
        }
    };
    moved_ = true;
    head_ = to;
    if (forward) {
        for (size_t i = 0; i < steps.size(); ++i) {
            fireUpTo(std::min(to, steps[i].start));
            visit(steps[i]);
        }
        fireUpTo(to);
    } else {
        for (size_t i = steps.size(); i-- > 0;)
            visit(steps[i]);
    }
}

}  // namespace Rz::detail
