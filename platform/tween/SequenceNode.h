#pragma once
// The timeline behind a Sequence: its steps with their start times, callbacks at points in
// time, and a play head that moves the steps it passes over (forwards in order, backwards in
// reverse order, so each value ends up where the later step in time puts it).

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenNode.h"

namespace Rz::detail {

class SequenceNode final : public TweenNode {
  public:
    SequenceNode() { ease = Ease::Linear; }

    struct Step {
        std::shared_ptr<TweenNode> node;
        float start;
    };
    struct Callback {
        float at;
        std::function<void()> fn;
        bool fired = false;
    };

    void AddStep(std::shared_ptr<TweenNode> node, float start);
    void AddCallback(float at, std::function<void()> fn);
    void Rewind() override;
    // Kills the steps (at any depth) whose target is `target` or one of its components.
    int KillTarget(const Object* target, bool complete);

    std::vector<Step> steps;
    std::vector<Callback> callbacks;
    float cursor = 0;     // where the next Append goes
    float lastStart = 0;  // where the last appended step starts (for Join)

  protected:
    void Apply(float fraction, int loop) override;

  private:
    void MoveHead(float to);
    float head_ = 0;
    int loop_ = 0;
    bool moved_ = false;
};

}  // namespace Rz::detail
