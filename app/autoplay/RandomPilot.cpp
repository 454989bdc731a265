/*
 * Runs three independent hold timers off one generator, so the order of draws inside Update is
 * part of what makes a seed repeat.
 */
#include "app/autoplay/RandomPilot.h"

#include <cmath>

// Folds both halves of the seed into 32 bits, so seeds that differ only in the high half still
// start the generator differently.
RandomPilot::RandomPilot(uint64_t seed)
    : rng_(static_cast<uint32_t>(seed ^ (seed >> 32)) ^ 0x5eedu) {}

double RandomPilot::Hold() {
    return std::uniform_real_distribution<double>(kMinHold, kMaxHold)(rng_);
}

void RandomPilot::Update(double now) {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    if (now >= moveUntil_) {
        // A quarter of the holds let the stick go; the others push it some way in any direction.
        if (unit(rng_) < 0.25f) {
            move_ = {0, 0};
        } else {
            float a = unit(rng_) * 2 * Rz::Math::Pi;
            float r = 0.3f + 0.7f * unit(rng_);
            move_ = {r * std::sin(a), r * std::cos(a)};
        }
        moveUntil_ = now + Hold();
    }
    if (now >= turnUntil_) {
        turn_ = unit(rng_) < 0.3f ? 0.f : unit(rng_) * 2 - 1;
        turnUntil_ = now + Hold();
    }
    if (now >= buttonUntil_) {
        bool down = unit(rng_) < 0.3f;
        // The press is latched on the change from up to down and kept until TakeButtonPress clears
        // it; two "down" draws in a row count as one press.
        pressed_ = pressed_ || (down && !button_);
        button_ = down;
        buttonUntil_ = now + Hold();
    }
}

bool RandomPilot::TakeButtonPress() {
    bool p = pressed_;
    pressed_ = false;
    return p;
}
