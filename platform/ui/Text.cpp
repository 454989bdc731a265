/*
 * Turns a UTF-8 string into glyph quads. Populate decodes the bytes to code points, ApplyMarkup
 * pairs each with a colour and removes tags, and BreakLines cuts the result into index ranges
 * measured in base pixels. Because those widths do not depend on the font size, best fit can try
 * sizes by rescaling only the wrap width, without decoding again. PreferredSize takes the same
 * steps but never wraps.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Font.h"

namespace Rz {

namespace {

struct Char {
    uint32_t cp;
    Color color;
};

// Decodes UTF-8; each malformed sequence becomes U+FFFD and sets `bad`.
std::vector<uint32_t> DecodeUtf8(const std::string& s, bool& bad) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. 0
        // marks a stray continuation byte or an invalid lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            bad = true;
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (c & 0x3Fu);
        }
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, below
        // the two-byte minimum 0x80. Only one byte is skipped on failure, so a valid character
        // right after a broken sequence is still decoded.
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            bad = true;
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

bool ParseHexColor(const std::string& hex, Color& out) {
    // '#' plus six or eight digits. On failure `out` is left untouched.
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    for (size_t i = 1; i < hex.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(hex[i]))) return false;
    out = Color::FromHex(hex.c_str());
    return true;
}

// Splits off rich-text tags: colour tags change the colour, other known tags vanish.
std::vector<Char> ApplyMarkup(const std::vector<uint32_t>& cps, Color base, bool rich) {
    std::vector<Char> out;
    out.reserve(cps.size());
    // The base colour is never popped, so stack.back() stays valid after surplus closing tags.
    std::vector<Color> stack{base};
    for (size_t i = 0; i < cps.size(); ++i) {
        if (rich && cps[i] == '<') {
            size_t end = i + 1;
            // The length limit keeps a lone '<' from scanning the whole text; without a '>' in
            // reach it is drawn as an ordinary character.
            while (end < cps.size() && cps[end] != '>' && end - i < 40)
                ++end;
            if (end < cps.size() && cps[end] == '>') {
                std::string tag;
                for (size_t k = i + 1; k < end; ++k)
                    tag.push_back(cps[k] < 128 ? static_cast<char>(cps[k]) : '?');
                Color c;
                bool known = true;
                if (tag.rfind("color=", 0) == 0 && ParseHexColor(tag.substr(6), c)) {
                    // Multiplying by the base alpha lets coloured runs fade together with the rest
                    // of the label.
                    c.a *= base.a;
                    stack.push_back(c);
                } else if (tag == "/color") {
                    if (stack.size() > 1) stack.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" ||
                           tag.rfind("size=", 0) == 0 || tag == "/size") {
                } else {
                    known = false;
                }
                if (known) {
                    // Lands on the '>', which the loop's own increment then steps over.
                    i = end;
                    continue;
                }
            }
        }
        out.push_back({cps[i], stack.back()});
    }
    return out;
}

// `end` is exclusive. A newline or space that caused the break belongs to neither line.
struct Line {
    size_t begin, end;  // into the chars
    float width;        // base pixels
};

float Advance(Font& font, const std::vector<Char>& chars, size_t i) {
    float a = font.GetGlyph(chars[i].cp).advance;
    if (i + 1 < chars.size()) a += font.Kerning(chars[i].cp, chars[i + 1].cp);
    return a;
}

// Lines in base pixels; `maxWidth` <= 0 means no wrapping.
std::vector<Line> BreakLines(Font& font, const std::vector<Char>& chars, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        uint32_t cp = chars[i].cp;
        if (cp == '\n') {
            lines.push_back({start, i, width});
            start = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float a = Advance(font, chars, i);
        // `i > start` gives every wrapped line at least one character; without it, a glyph wider
        // than maxWidth would push an empty line first.
        if (maxWidth > 0 && width + a > maxWidth && i > start) {
            if (cp == ' ') {
                lines.push_back({start, i, width});
                start = i + 1;
                width = 0;
                lastSpace = SIZE_MAX;
                continue;
            }
            // Goes back to the last space and measures again what moves down. With advances of 10
            // and maxWidth 55, "ab cdef" overflows at 'e': the line "ab" is stored with width 20,
            // and "cd" restarts the next one at 20.
            if (lastSpace != SIZE_MAX) {
                lines.push_back({start, lastSpace, widthAtSpace});
                start = lastSpace + 1;
                width = 0;
                for (size_t k = start; k < i; ++k)
                    width += Advance(font, chars, k);
            } else {
                // A word with no space before it on the line is split in front of the overflowing
                // character.
                lines.push_back({start, i, width});
                start = i;
                width = 0;
            }
            lastSpace = SIZE_MAX;
        }
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += a;
    }
    // Runs unconditionally, so empty input yields one line and "a\n" yields two.
    lines.push_back({start, chars.size(), width});
    return lines;
}

}  // namespace

Font* Text::ResolveFont() {
    return Font::Get(font, bold);
}

Vec2 Text::PreferredSize() {
    Font* f = ResolveFont();
    if (!f) return {0, 0};
    bool bad = false;
    // Colour has no effect on the measurement, and `bad` is ignored because only Populate logs it.
    auto chars = ApplyMarkup(DecodeUtf8(text, bad), color, richText);
    auto lines = BreakLines(*f, chars, 0);
    float k = fontSize / Font::kBasePixels;
    float w = 0;
    for (auto& l : lines)
        w = std::max(w, l.width);
    return {w * k, static_cast<float>(lines.size()) * f->LineHeight() * k * lineSpacing};
}

void Text::Populate(UiMesh& mesh, const UiLayout& layout, float alpha) {
    // Cleared first, so AppliedFontSize reports 0 when an early return draws nothing.
    appliedSize_ = 0;
    // Written as a negation so that a NaN size is rejected too.
    if (text.empty() || !(fontSize > 0)) return;
    Font* f = ResolveFont();
    if (!f) return;
    bool bad = false;
    Color base = DrawColor(alpha);
    auto chars = ApplyMarkup(DecodeUtf8(text, bad), base, richText);
    if (bad && !utf8Logged_) {
        utf8Logged_ = true;
        Log::Warning("Text on '" + GetGameObject().Name() +
                     "' is not valid UTF-8; shown with replacement characters");
    }
    Vec2 size = layout.Size();
    bool zero = size.x <= 0 || size.y <= 0;
    if (zero && !zeroRectLogged_) {
        zeroRectLogged_ = true;
        Log::Warning("Text on '" + GetGameObject().Name() +
                     "' has a rect of zero size; drawn unwrapped around its pivot");
    }

    // Absurd sizes from data are clamped rather than drawn off to infinity.
    float sizeUnits = std::min(fontSize, 2000.f);
    auto layoutAt = [&](float units) {
        float k = units / Font::kBasePixels;
        // The rect width is converted to base pixels to match BreakLines: at k = 2, a width of 300
        // wraps at 150.
        return BreakLines(*f, chars, (wrap && !zero) ? size.x / k : 0);
    };
    auto fits = [&](float units, const std::vector<Line>& ls) {
        float k = units / Font::kBasePixels;
        float h = static_cast<float>(ls.size()) * f->LineHeight() * k * lineSpacing;
        float w = 0;
        for (auto& l : ls)
            w = std::max(w, l.width * k);
        // The small slack keeps float rounding from rejecting text that fits exactly.
        return h <= size.y + 0.01f && w <= size.x + 0.01f;
    };
    std::vector<Line> lines = layoutAt(sizeUnits);
    float smallest = std::clamp(minFontSize, 1.f, sizeUnits);
    if (bestFit && !zero && !fits(sizeUnits, lines)) {
        // Bisect between the smallest allowed size and the authored one.
        float lo = smallest, hi = sizeUnits;
        // `lo` only moves to sizes that fit. From 10 to 28 the gap of 18 halves to 0.14 in seven
        // steps, which ends the loop.
        for (int i = 0; i < 12 && hi - lo > 0.25f; ++i) {
            float mid = (lo + hi) * 0.5f;
            if (fits(mid, layoutAt(mid)))
                lo = mid;
            else
                hi = mid;
        }
        // Rounds down to a quarter unit, since rounding up could pass the size that fitted: 17.9
        // becomes 17.75. The lines are then broken again, as the last trial may have used another
        // size.
        sizeUnits = std::floor(lo * 4.f) / 4.f;
        if (sizeUnits < smallest) sizeUnits = smallest;
        lines = layoutAt(sizeUnits);
    }
    appliedSize_ = sizeUnits;
    const float k = sizeUnits / Font::kBasePixels;
    const float lineHeight = f->LineHeight() * k * lineSpacing;
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    const int a = static_cast<int>(alignment);
    // Depends on the enum's order, three columns per row: MiddleRight is 5, giving column 2 and
    // row 1.
    const int column = a % 3, row = a / 3;
    Vec2 lo = zero ? Vec2(0) : layout.min, hi = zero ? Vec2(0) : layout.max;
    // y points up, so the block hangs down from `top`. For a zero rect both corners are the
    // origin, which is the pivot.
    float top = row == 0   ? hi.y
                : row == 1 ? (lo.y + hi.y) * 0.5f + blockHeight * 0.5f
                           : lo.y + blockHeight;
    // Centre the glyphs' ink in the line: the ascent-descent box, not the line gap.
    float baseline = top - (lineHeight - (f->Ascent() - f->Descent()) * k) * 0.5f - f->Ascent() * k;

    float ow = 0;
    UiVertex proto;
    if (outlineWidth > 0) {
        // Dividing by k turns canvas units into base pixels, kDistScale turns those into atlas
        // steps, and 255 normalises them. The cap stays below the glyph edge's own level, 128 /
        // 255.
        ow = std::min(0.45f, outlineWidth / k * Font::kDistScale / 255.f);
        Color oc = outlineColor;
        oc.a *= alpha * Tint().a;
        proto.outline = PackColor(oc);
    }
    proto.outlineWidth = ow;
    const float inv = 1.f / static_cast<float>(UiAtlas::kSize);
    for (const Line& line : lines) {
        float w = line.width * k;
        float x = column == 0 ? lo.x : column == 1 ? (lo.x + hi.x) * 0.5f - w * 0.5f : hi.x - w;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = f->GetGlyph(chars[i].cp);
            // Glyphs without a bitmap and fully transparent ones emit no quad, but still advance x
            // below.
            if (g.region.Valid() && chars[i].color.a > 0) {
                float gx = x + g.xOffset * k, gy = baseline + g.yOffset * k;
                float gw = static_cast<float>(g.region.w) * k,
                      gh = static_cast<float>(g.region.h) * k;
                UiVertex v = proto;
                v.color = PackColor(chars[i].color);
                float u0 = static_cast<float>(g.region.x) * inv;
                float u1 = static_cast<float>(g.region.x + g.region.w) * inv;
                float v0 = static_cast<float>(g.region.y) * inv;
                float v1 = static_cast<float>(g.region.y + g.region.h) * inv;
                // Glyph bitmaps run top row first.
                UiVertex a0 = v, a1 = v, a2 = v, a3 = v;
                a0.position = layout.ToScreen({gx, gy - gh});
                a0.uv = {u0, v1};
                a1.position = layout.ToScreen({gx + gw, gy - gh});
                a1.uv = {u1, v1};
                a2.position = layout.ToScreen({gx + gw, gy});
                a2.uv = {u1, v0};
                a3.position = layout.ToScreen({gx, gy});
                a3.uv = {u0, v0};
                mesh.Quad(a0, a1, a2, a3);
            }
            x += Advance(*f, chars, i) * k;
        }
        baseline -= lineHeight;
    }
}

}  // namespace Rz
