/*
 * Reads and writes the clock of the current engine, looked up on each call, so no time value is
 * kept here.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace Rz::Time {

namespace {
Engine::Clock& C() {
    return Engine::Current().GetClock();
}
}  // namespace

float DeltaTime() {
    // Inside a fixed step this gives the step length, so per-second code works in both callbacks.
    return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime;
}
float UnscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float FixedDeltaTime() {
    return C().fixedDeltaTime;
}
void SetFixedDeltaTime(float s) {
    // Zero or negative steps are ignored and the previous one stays.
    if (s > 0) C().fixedDeltaTime = s;
}
double GameTime() {
    return C().gameTime;
}
double RealTime() {
    return C().realTime;
}
float TimeScale() {
    return C().timeScale;
}
void SetTimeScale(float scale) {
    C().timeScale = scale < 0 ? 0 : scale;
}
int FrameCount() {
    return C().frameCount;
}
int TargetFrameRate() {
    return C().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    C().targetFrameRate = fps;
}

}  // namespace Rz::Time
