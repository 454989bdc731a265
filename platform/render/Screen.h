#pragma once
// Size of the screen in pixels: the window's drawable size, or the null backend's size in
// headless runs (1280x720 when no render module is installed).

namespace Rz::Screen {

int Width();
int Height();

}  // namespace Rz::Screen
