#include "platform/engine/Random.h"

#include <random>

#include "platform/engine/RunState.h"

namespace Rz::Random {
namespace {
constexpr uint64_t kStartSeed = 12345;

std::mt19937_64& Generator() {
    static std::mt19937_64 gen(kStartSeed);
    return gen;
}

// Each run of the engine draws the same sequence unless it sets its own seed, whatever drew
// before it in the process.
[[maybe_unused]] const bool kResetWithEngine =
    RunState::ResetWithEngine([] { Generator().seed(kStartSeed); });
}  // namespace

void SetSeed(uint64_t seed) {
    Generator().seed(seed);
}

int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Generator());
}

float Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Generator());
}

float Value() {
    return Range(0.f, 1.f);
}

Vec2 InsideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec3 InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace Rz::Random
