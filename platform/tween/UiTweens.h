#pragma once
// Tween shortcuts for UI elements: an image's fill, a canvas group's or a graphic's alpha, a
// graphic's colour, and typing a label's text. Each tween's target is the element, so it ends
// quietly with its object.

#include <string>

#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Rz::Tw {

Tween DOFillAmount(Image& image, float end, float duration);
Tween DOFade(CanvasGroup& group, float end, float duration);
Tween DOFade(Graphic& graphic, float end, float duration);
Tween DOColor(Graphic& graphic, Color end, float duration);
// Types `end` over the label's current text, character by character.
Tween DOText(Text& label, std::string end, float duration);

}  // namespace Rz::Tw
