#pragma once
// A player for measurement that does not look at the game: like a child mashing keys, it
// holds a random move stick, a random turn stick and the boost button, each for a random
// 0.2-0.9 s, then draws again. Seeded, so a run repeats.
//
//   RandomPilot pilot(seed);
//   pilot.Update(Rz::Time::GameTime());  // once a frame
//   move = pilot.Move(); turn = pilot.Turn(); if (pilot.TakeButtonPress()) ...

#include <cstdint>
#include <random>

#include "platform/engine/Math.h"

class RandomPilot {
  public:
    static constexpr double kMinHold = 0.2;
    static constexpr double kMaxHold = 0.9;

    explicit RandomPilot(uint64_t seed);

    // Draws a new value for every input whose hold ran out by `now` (seconds).
    void Update(double now);

    Rz::Vec2 Move() const { return move_; }  // length 0 (let go) or up to 1
    float Turn() const { return turn_; }     // -1..1, 0 when let go
    bool ButtonHeld() const { return button_; }
    // True once when the button has just been pressed down.
    bool TakeButtonPress();

  private:
    double Hold();

    std::mt19937 rng_;
    Rz::Vec2 move_{0};
    float turn_ = 0;
    bool button_ = false, pressed_ = false;
    double moveUntil_ = -1, turnUntil_ = -1, buttonUntil_ = -1;
};
