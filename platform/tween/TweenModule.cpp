/*
 * Owns the running tweens and advances each by the frame's game or real time. Launch passes a new
 * node to Add, Animate moves it with GoTo, and nodes that are killed, complete or nested in a
 * sequence are dropped after the loop. The lists share ownership, so a tween runs on even if
 * nobody keeps its handle.
 */
#include "platform/tween/TweenModule.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/tween/SequenceNode.h"
#include "platform/tween/Tween.h"

namespace Rz {

TweenModule* TweenModule::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<TweenModule>() : nullptr;
}

void detail::Launch(const std::shared_ptr<TweenNode>& node) {
    if (auto* m = TweenModule::Current()) {
        m->Add(node);
        return;
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Error("Tween: the engine has no tween module; tweens do not run");
    }
}

void TweenModule::Add(const std::shared_ptr<detail::TweenNode>& node) {
    // `listed` keeps a node from entering the lists twice, which would advance it twice a frame.
    if (!node || node->listed) return;
    node->listed = true;
    (running_ ? pending_ : active_).push_back(node);
}

void TweenModule::Animate(float dt, float unscaledDt) {
    running_ = true;
    for (size_t i = 0; i < active_.size(); ++i) {
        // Hold the node: a callback may kill or restart it while it runs.
        std::shared_ptr<detail::TweenNode> n = active_[i];
        if (n->killed || n->nested || n->complete || !n->playing) continue;
        n->elapsed += n->realtime ? unscaledDt : dt;
        n->GoTo(static_cast<float>(n->elapsed));
    }
    running_ = false;
    auto done = [](const std::shared_ptr<detail::TweenNode>& n) {
        const bool gone = n->killed || n->nested || n->complete;
        // Cleared on removal, or Add would turn the node away if it were started again later.
        if (gone) n->listed = false;
        return gone;
    };
    // Erasing waits until the loop is over, so indices stay valid while callbacks run.
    active_.erase(std::remove_if(active_.begin(), active_.end(), done), active_.end());
    for (auto& n : pending_)
        active_.push_back(std::move(n));
    pending_.clear();
}

int TweenModule::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (size_t i = 0; i < list->size(); ++i) {
            // Held by copy and reached by index: completing a tween runs its OnComplete, which may
            // launch others and reallocate this list.
            std::shared_ptr<detail::TweenNode> node = (*list)[i];
            if (node->killed || node->nested) continue;
            if (node->TargetIs(target)) {
                Tween(node).Kill(complete);
                ++n;
            } else if (auto* seq = dynamic_cast<detail::SequenceNode*>(node.get())) {
                // The sequence itself has another target or none, but steps inside it may match.
                n += seq->KillTarget(target, complete);
            }
        }
    return n;
}

int TweenModule::ActiveCount() const {
    int n = 0;
    for (auto* list : {&active_, &pending_})
        for (auto& node : *list)
            n += !node->killed && !node->nested && !node->complete;
    return n;
}

}  // namespace Rz
