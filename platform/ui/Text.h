#pragma once
// A text label in a TrueType font (DejaVu Sans, or Bold): size in canvas units, colour,
// alignment inside its rect, word wrap, an outline for contrast, optional best fit (shrinks
// down to minFontSize until the text fits), and rich-text colour tags
// ("<color=#FF0000>9</color>"; other tags are dropped). Invalid UTF-8 shows replacement
// characters and is logged once; a rect of zero size draws the text unwrapped around its pivot
// (logged once).

#include <string>

#include "platform/ui/Graphic.h"

namespace Rz {

class Font;

class Text : public Graphic {
    RZ_COMPONENT(Text)
    enum class Alignment {
        UpperLeft = 0,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    std::string font;  // a .ttf path; empty for DejaVu Sans
    float fontSize = 28.f;
    bool bold = false;
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.f;
    Color outlineColor{0, 0, 0, 0.85f};
    float outlineWidth = 0.f;  // canvas units, outside the glyphs
    bool bestFit = false;
    float minFontSize = 10.f;
    bool richText = true;

    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("bold", bold);
        v("color", color);
        v("alignment", alignment);
        v("wrap", wrap);
        v("lineSpacing", lineSpacing);
        v("outlineColor", outlineColor);
        v("outlineWidth", outlineWidth);
        v("bestFit", bestFit);
        v("minFontSize", minFontSize);
        v("richText", richText);
        v("raycastTarget", raycastTarget);
    }

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // Size the text takes at its font size without wrapping, in canvas units.
    Vec2 PreferredSize();
    // Font size used when last drawn (smaller than fontSize under best fit).
    float AppliedFontSize() const { return appliedSize_; }

    void Populate(UiMesh& mesh, const UiLayout& layout, float alpha) override;

  private:
    Font* ResolveFont();
    bool utf8Logged_ = false, zeroRectLogged_ = false;
    float appliedSize_ = 0;
};

}  // namespace Rz
