#include "platform/ui/Font.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "platform/engine/Log.h"

namespace Rz {

namespace {
stbtt_fontinfo& Info(std::vector<unsigned char>& storage) {
    return *reinterpret_cast<stbtt_fontinfo*>(storage.data());
}
}  // namespace

const char* Font::DefaultPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

UiAtlas& Font::Atlas() {
    static UiAtlas atlas;
    return atlas;
}

Font* Font::Get(const std::string& path, bool bold) {
    static std::unordered_map<std::string, std::unique_ptr<Font>> fonts;
    static std::set<std::string> failed;
    std::string wanted = path.empty() ? DefaultPath(bold) : path;
    auto it = fonts.find(wanted);
    if (it != fonts.end()) return it->second.get();
    if (!failed.count(wanted)) {
        auto font = std::make_unique<Font>();
        if (font->Load(wanted)) return (fonts[wanted] = std::move(font)).get();
        failed.insert(wanted);
        Log::Error("Font '" + wanted + "' could not be loaded; using the default font");
    }
    std::string fallback = DefaultPath(bold);
    if (wanted == fallback) return nullptr;
    return Get(fallback, bold);
}

bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data_.empty()) return false;
    info_.resize(sizeof(stbtt_fontinfo));
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&Info(info_), data_.data(), offset)) return false;
    scale_ = stbtt_ScaleForPixelHeight(&Info(info_), kBasePixels);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&Info(info_), &a, &d, &g);
    ascent_ = static_cast<float>(a) * scale_;
    descent_ = static_cast<float>(d) * scale_;
    lineGap_ = static_cast<float>(g) * scale_;
    return true;
}

const Glyph& Font::GetGlyph(uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    stbtt_fontinfo& info = Info(info_);
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    if (index == 0 && codepoint != 0xFFFD) index = stbtt_FindGlyphIndex(&info, 0xFFFD);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&info, scale_, index, kPadding, 128, kDistScale, &w, &h, &xoff, &yoff);
    if (sdf) {
        g.region = Atlas().Allocate(w, h);
        if (g.region.Valid()) {
            Atlas().Write(g.region, sdf, w);
        } else if (!atlasFullLogged_) {
            atlasFullLogged_ = true;
            Log::Error("UI atlas is full; further glyphs are not drawn");
        }
        g.xOffset = static_cast<float>(xoff);
        g.yOffset = static_cast<float>(-yoff);
        stbtt_FreeSDF(sdf, nullptr);
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

float Font::Kerning(uint32_t a, uint32_t b) {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&Info(info_), static_cast<int>(a),
                                                            static_cast<int>(b))) *
           scale_;
}

}  // namespace Rz
