#pragma once
// The game's random source: seedable so that a headless run is repeatable for a seed.
// Not for secrets: see platform/services/Crypto.h for a strong source.

#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace Rz::Random {

void SetSeed(uint64_t seed);
// Integer in [min, maxExclusive); returns min when the range is empty.
int Range(int min, int maxExclusive);
// Float in [min, max].
float Range(float min, float max);
// Float in [0, 1].
float Value();
// Uniform point inside the unit disc.
Vec2 InsideUnitCircle();
Vec3 InsideUnitSphere();
template <class T>
const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Range(0, static_cast<int>(items.size())))];
}

}  // namespace Rz::Random
