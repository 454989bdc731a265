#pragma once
// The phone around the game: vibration, opening addresses, screen refresh rate, product and
// version, platform tests, quitting. On desktop, vibration and opened addresses are recorded
// (and logged at debug level) rather than carried out, so tests and tools can see them. This
// build behaves as the Android build.

#include <string>
#include <vector>

namespace Rz::Device {

void Vibrate();
int VibrateCount();

void OpenURL(const std::string& url);
const std::vector<std::string>& OpenedURLs();

void SetRefreshRate(int numerator, int denominator);
int RefreshRateNumerator();
int RefreshRateDenominator();

std::string ProductName();
void SetProductName(std::string name);
std::string AppVersion();
void SetAppVersion(std::string version);

bool IsAndroid();
bool IsApple();

// Asks the current engine to stop after this frame (nothing when no engine exists).
void Quit();

// Forgets recorded vibrations and addresses and restores the defaults; for tests.
void ResetForTests();

}  // namespace Rz::Device
