#pragma once
// Reads of this frame's input: touches (several fingers), the mouse (also finger -1 while its
// left button is held), the keyboard and the game pads. Down/Up reads are true only in the frame
// the change happened; a press and release within one frame show as pressed this frame and released
// the next, so no tap is lost. Without an input module every read is empty.
//
// The Inject calls queue events for the next frame, as the window would: tests and bots drive
// the game through them.

#include <string>
#include <vector>

#include "platform/input/GamePad.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace Rz::Input {

int TouchCount();
// The touch at `index` (0..TouchCount()-1) in the order the fingers went down.
Touch GetTouch(int index);
const std::vector<Touch>& Touches();

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool AnyKey();

// Button 0 left, 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 MousePosition();
// Characters typed this frame (UTF-8), for text fields.
const std::string& InputString();

// Game pads (GamePad.h): every connected pad counts, so two pads play as one.
int PadCount();
bool GetPadButton(PadButton button);
bool GetPadButtonDown(PadButton button);
bool GetPadButtonUp(PadButton button);
// Dead zone applied: 0 at rest.
float GetPadAxis(PadAxis axis);
// GetPadButtonDown for the first caller of the frame only: a press works one shortcut.
bool TakePadButtonDown(PadButton button);

// `phase` Began puts a finger down, Moved moves it, Ended or Canceled lifts it.
void InjectTouch(int fingerId, Vec2 position, TouchPhase phase);
void InjectKey(KeyCode key, bool down);
void InjectMouseButton(int button, bool down, Vec2 position);
void InjectMouseMove(Vec2 position);
void InjectText(std::string utf8);
// A game pad `pad` (any number naming it) plugged in or out; its buttons and axes.
void InjectPadConnected(int pad, bool connected);
void InjectPadButton(int pad, PadButton button, bool down);
void InjectPadAxis(int pad, PadAxis axis, float value);

}  // namespace Rz::Input
