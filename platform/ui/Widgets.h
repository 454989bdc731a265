#pragma once
// Builds UI made in code rather than authored in a scene (the engine's own modal views: the
// native alert, the ad sandbox's ads and consent form): children with a RectTransform, labels,
// flat or rounded panels, cards and captioned buttons, placed by an anchor point of the parent.

#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Rz {

class Button;
class Canvas;
class Image;
class Text;

namespace Widgets {

// The canvas of a view drawn over the screens, on `go` (added when missing): 1280x720 units
// matched on width, 720 wide on a portrait screen, so that its cards fit either way.
Canvas& OverlayCanvas(GameObject& go, int sortOrder);
// A new child of `parent` with a RectTransform (centred, 100x100).
GameObject& Child(GameObject& parent, const std::string& name);
// Destroys every child of `parent` (a view about to draw itself again).
void Clear(GameObject& parent);
// A flat panel colour on `go` (which then catches the touches over it).
Image& Fill(GameObject& go, Color color, bool rounded = false);
// A child label: `box` canvas units centred at `anchor` of the parent, moved by `pos`.
Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size,
            Vec2 anchor, Vec2 pos, Vec2 box, Color color = Color(1, 1, 1, 1));
// A rounded card child of `size`, centred in the parent.
GameObject& Card(GameObject& parent, const std::string& name, Vec2 size, Color color);
// A rounded button child in `color` with a bold white caption; `onClick` runs on a click.
Button& CaptionButton(GameObject& parent, const std::string& caption, float fontSize, Vec2 anchor,
                      Vec2 pos, Vec2 size, Color color, std::function<void()> onClick);

}  // namespace Widgets
}  // namespace Rz
