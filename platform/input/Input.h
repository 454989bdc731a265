#pragma once
// Reads of this frame's input: touches (several fingers), the mouse (also finger -1 while its
// left button is held) and the keyboard. Down/Up reads are true only in the frame the change
// happened; a press and release within one frame show as pressed this frame and released the
// next, so no tap is lost. Without an input module every read is empty.
//
// The Inject calls queue events for the next frame, as the window would: tests and bots drive
// the game through them.

#include <string>
#include <vector>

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

// `phase` Began puts a finger down, Moved moves it, Ended or Canceled lifts it.
void InjectTouch(int fingerId, Vec2 position, TouchPhase phase);
void InjectKey(KeyCode key, bool down);
void InjectMouseButton(int button, bool down, Vec2 position);
void InjectMouseMove(Vec2 position);
void InjectText(std::string utf8);

}  // namespace Rz::Input
