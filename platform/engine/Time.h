#pragma once
// The frame clock. Game time is scaled by the time scale; real time is not. Both come from the
// runner: the windowed runner feeds the wall clock, the headless runner a fixed virtual step.

namespace Rz::Time {

// Seconds of game time of this frame (the fixed step inside FixedUpdate).
float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
// Game time since start (scaled).
double GameTime();
// Real time since start (unscaled).
double RealTime();
float TimeScale();
void SetTimeScale(float scale);
int FrameCount();
// Frame rate the runner aims for; -1 means the display's rate.
int TargetFrameRate();
void SetTargetFrameRate(int fps);

}  // namespace Rz::Time
