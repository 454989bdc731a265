#pragma once
// The calendar clock (UTC), for things that last across runs (a daily cool-down), and one
// culture-independent text form of its instants, "YYYY-MM-DDTHH:MM:SSZ". Tests move the clock
// forward instead of waiting.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Rz::WallClock {

using TimePoint = std::chrono::sys_seconds;

// Now, to the second (the system clock plus any test offset).
TimePoint Now();
// The instant as "2026-12-25T17:36:26Z".
std::string Format(TimePoint t);
// The instant written by Format; nothing for any other text (no partial or lenient reads).
std::optional<TimePoint> Parse(std::string_view text);

// Moves Now() by `offset` from here on; ResetForTests puts it back.
void AdvanceForTests(std::chrono::seconds offset);
void ResetForTests();

}  // namespace Rz::WallClock
