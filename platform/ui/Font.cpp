/*
 * Loads TrueType files and turns characters into distance-field glyphs in one shared atlas. Get
 * keeps one Font per path, and GetGlyph keeps one Glyph per code point, taking it from the set
 * made on a worker thread if that is ready and making it on the spot otherwise. The worker only
 * reads the font and returns its results through a future; atlas and glyph map are written by the
 * thread that calls GetGlyph.
 */
#include "platform/ui/Font.h"

#include <stb/stb_truetype.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "platform/engine/Log.h"

namespace Rz {

namespace {
// Views the byte buffer as stb's struct, which keeps stb out of the header. Load must have sized
// the buffer first.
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
    // Remembers paths that failed, so a bad file is read and logged once rather than on each
    // request.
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
    // Ends the recursion: when the default font itself fails there is nothing left to fall back
    // on.
    if (wanted == fallback) return nullptr;
    return Get(fallback, bold);
}

bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // stb keeps a pointer into these bytes instead of copying them, so they must stay unchanged as
    // long as the font is used.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (data_.empty()) return false;
    info_.resize(sizeof(stbtt_fontinfo));
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&Info(info_), data_.data(), offset)) return false;
    scale_ = stbtt_ScaleForPixelHeight(&Info(info_), kBasePixels);
    int a = 0, d = 0, g = 0;
    // stb gives descent as a negative number for depth below the baseline, which is why LineHeight
    // subtracts it.
    stbtt_GetFontVMetrics(&Info(info_), &a, &d, &g);
    ascent_ = static_cast<float>(a) * scale_;
    descent_ = static_cast<float>(d) * scale_;
    lineGap_ = static_cast<float>(g) * scale_;
    return true;
}

// Skips a font whose glyphs are being made or that already has some in use, so a repeated call
// does not start the work again.
void Font::PrepareDefaults() {
    for (bool bold : {false, true})
        if (Font* font = Get("", bold); font && !font->preparing_.valid() && font->glyphs_.empty())
            font->StartPreparing();
}

Font::~Font() {
    if (preparing_.valid()) preparing_.wait();  // the worker reads this font's data
}

void Font::StartPreparing() {
    // Only reads the font, as GetGlyph on the main thread does meanwhile.
    const stbtt_fontinfo* info = &Info(info_);
    const float scale = scale_;
    preparing_ = std::async(std::launch::async, [info, scale] {
        std::unordered_map<uint32_t, Prepared> out;
        for (uint32_t c = 32; c < 127; ++c) {
            Prepared p;
            p.index = stbtt_FindGlyphIndex(info, static_cast<int>(c));
            // Characters the font lacks are left out, so GetGlyph handles them with its
            // replacement character.
            if (p.index == 0) continue;
            // The outline has the value 128, and each pixel outside it takes off 128 / 6, about
            // 21.3: three pixels out gives 64, and the value reaches 0 at the edge of the padding.
            unsigned char* sdf = stbtt_GetGlyphSDF(info, scale, p.index, kPadding, 128, kDistScale,
                                                   &p.width, &p.height, &p.xoff, &p.yoff);
            if (sdf) {
                p.pixels.assign(sdf, sdf + static_cast<size_t>(p.width * p.height));
                stbtt_FreeSDF(sdf, nullptr);
            }
            out.emplace(c, std::move(p));
        }
        return out;
    });
}

Glyph Font::Place(int index, int width, int height, int xoff, int yoff,
                  const unsigned char* pixels) {
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&Info(info_), index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_;
    // A blank has no bitmap but still moves the pen, so it returns with its advance and no region.
    if (!pixels) return g;
    g.region = Atlas().Allocate(width, height);
    if (g.region.Valid()) {
        Atlas().Write(g.region, pixels, width);
    } else if (!atlasFullLogged_) {
        atlasFullLogged_ = true;
        Log::Error("UI atlas is full; further glyphs are not drawn");
    }
    g.xOffset = static_cast<float>(xoff);
    // stb measures downwards from the baseline: a bitmap whose top is 30 pixels above it has yoff
    // -30, stored here as 30.
    g.yOffset = static_cast<float>(-yoff);
    return g;
}

const Glyph& Font::GetGlyph(uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    // A wait of zero only polls, so text never stalls on the worker. Taking the result leaves the
    // future invalid, so this happens once.
    if (preparing_.valid() &&
        preparing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        prepared_ = preparing_.get();
    if (auto p = prepared_.find(codepoint); p != prepared_.end()) {
        const Prepared& r = p->second;
        Glyph g = Place(r.index, r.width, r.height, r.xoff, r.yoff,
                        r.pixels.empty() ? nullptr : r.pixels.data());
        // Erased only after Place has read the pixels, since `r` refers into this entry.
        prepared_.erase(p);
        return glyphs_.emplace(codepoint, g).first->second;
    }
    // Not made ahead (or not yet): made here.
    stbtt_fontinfo& info = Info(info_);
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    // A missing character is shown as U+FFFD; if the font lacks that too, index 0 is its own
    // missing-glyph shape.
    if (index == 0 && codepoint != 0xFFFD) index = stbtt_FindGlyphIndex(&info, 0xFFFD);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&info, scale_, index, kPadding, 128, kDistScale, &w, &h, &xoff, &yoff);
    Glyph g = Place(index, w, h, xoff, yoff, sdf);
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    // Adding further glyphs does not move entries of an unordered_map, so the returned reference
    // stays valid.
    return glyphs_.emplace(codepoint, g).first->second;
}

float Font::Kerning(uint32_t a, uint32_t b) {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&Info(info_), static_cast<int>(a),
                                                            static_cast<int>(b))) *
           scale_;
}

}  // namespace Rz
