/*
 * Builds each UI tween from a getter, a setter and an end value handed to To. The lambdas hold the
 * element by reference, which works only because the element is also the tween's target: the node
 * checks that its target still exists before it reads or writes a value. A shortcut added here
 * must pass its target too.
 */
#include "platform/tween/UiTweens.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tw.h"

namespace Rz::Tw {

namespace {
Ref<Object> TargetOf(Component& c) {
    return Ref<Object>(static_cast<Object*>(&c));
}
}  // namespace

Tween DOFillAmount(Image& image, float end, float duration) {
    return To([&image] { return image.FillAmount(); },
              [&image](float v) { image.SetFillAmount(v); }, end, duration, TargetOf(image));
}

Tween DOFade(CanvasGroup& group, float end, float duration) {
    return To([&group] { return group.Alpha(); }, [&group](float v) { group.SetAlpha(v); }, end,
              duration, TargetOf(group));
}

Tween DOFade(Graphic& graphic, float end, float duration) {
    return To([&graphic] { return graphic.color.a; },
              [&graphic](float v) {
                  // Takes the colour afresh on each step and replaces only alpha, so red, green
                  // and blue set meanwhile by other code are kept.
                  Color c = graphic.color;
                  c.a = v;
                  graphic.SetColor(c);
              },
              end, duration, TargetOf(graphic));
}

Tween DOColor(Graphic& graphic, Color end, float duration) {
    return To([&graphic] { return graphic.color; }, [&graphic](Color c) { graphic.SetColor(c); },
              end, duration, TargetOf(graphic));
}

Tween DOText(Text& label, std::string end, float duration) {
    return To([&label] { return label.GetText(); },
              [&label](const std::string& s) { label.SetText(s); }, std::move(end), duration,
              TargetOf(label));
}

}  // namespace Rz::Tw
