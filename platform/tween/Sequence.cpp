/*
 * Builds a timeline by handing steps to a SequenceNode at chosen start times. Two marks on the
 * node steer this: the cursor, where the next Append goes, and lastStart, where Join goes. Calls
 * with an unusable step leave the timeline unchanged.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/SequenceNode.h"

namespace Rz {

namespace {
detail::SequenceNode* AsSequence(const std::shared_ptr<detail::TweenNode>& n) {
    return dynamic_cast<detail::SequenceNode*>(n.get());
}
bool Usable(const Tween& step) {
    return step.Node() && !step.Node()->nested && !step.Node()->killed;
}
}  // namespace

Sequence Sequence::Create() {
    Sequence s;
    s.node_ = std::make_shared<detail::SequenceNode>();
    detail::Launch(s.node_);
    return s;
}

Sequence& Sequence::Append(Tween step) {
    auto* seq = AsSequence(node_);
    if (!seq || !Usable(step) || step.Node() == node_) return *this;
    seq->lastStart = seq->cursor;
    // Measured as a single play when the loops are endless, matching AddStep, which sets such
    // loops to 1.
    const float span =
        step.Node()->loops < 0 ? step.Node()->delay + step.Node()->duration : step.Node()->Span();
    seq->AddStep(step.Node(), seq->cursor);
    seq->cursor += span;
    return *this;
}

Sequence& Sequence::Join(Tween step) {
    auto* seq = AsSequence(node_);
    if (!seq || !Usable(step) || step.Node() == node_) return *this;
    seq->AddStep(step.Node(), seq->lastStart);
    // A longer joined step pushes the cursor out: 0.5 s joined to an appended 0.2 s at time 0
    // makes the next Append start at 0.5.
    seq->cursor = std::max(seq->cursor, seq->lastStart + step.Node()->Span());
    return *this;
}

Sequence& Sequence::Insert(float at, Tween step) {
    auto* seq = AsSequence(node_);
    if (!seq || !Usable(step) || step.Node() == node_) return *this;
    // Neither mark moves, so a later Append may overlap this step.
    seq->AddStep(step.Node(), at > 0 ? at : 0);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* seq = AsSequence(node_);
    if (!seq || !(seconds > 0)) return *this;
    // A Join after the gap starts with the gap, not after it.
    seq->lastStart = seq->cursor;
    seq->cursor += seconds;
    seq->duration = std::max(seq->duration, seq->cursor);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto* seq = AsSequence(node_);
    if (!seq) return *this;
    seq->AddCallback(seq->cursor, std::move(fn));
    return *this;
}

}  // namespace Rz
