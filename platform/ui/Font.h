#pragma once
// A TrueType font (stb_truetype) whose glyphs go into the shared UI atlas as distance fields
// on first use, so one set of glyphs serves every size. Fonts are loaded once per path.

#include <cstdint>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/UiAtlas.h"

namespace Rz {

struct Glyph {
    AtlasRegion region;  // invalid for blanks such as the space
    float xOffset = 0;   // base pixels from the pen to the bitmap's left edge
    float yOffset = 0;   // base pixels from the baseline up to the bitmap's top edge
    float advance = 0;   // base pixels
};

class Font {
  public:
    static constexpr float kBasePixels = 40.f;  // size the distance fields are made at
    static constexpr int kPadding = 6;
    static constexpr float kDistScale = 128.f / kPadding;

    static const char* DefaultPath(bool bold);
    // The font at `path` (empty: DejaVu Sans, or Bold). A file that cannot be read is logged
    // once and the default font is used instead; nullptr only when that is missing too.
    static Font* Get(const std::string& path, bool bold);
    // The atlas every font writes into (shared by all UI).
    static UiAtlas& Atlas();

    // Loads the two default fonts and starts making their printable ASCII glyphs on a worker
    // thread, so the first frames that show text take them ready-made. Returns at once.
    static void PrepareDefaults();
    // Waits for this font's glyphs made ahead, if any are being made.
    void WaitUntilPrepared() {
        if (preparing_.valid()) preparing_.wait();
    }

    const Glyph& GetGlyph(uint32_t codepoint);
    // Ascent above and descent below the baseline, and line height, in base pixels.
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    float Kerning(uint32_t a, uint32_t b);

    ~Font();

  private:
    // A glyph's distance field made ahead of its first use.
    struct Prepared {
        int index = 0, width = 0, height = 0, xoff = 0, yoff = 0;
        std::vector<unsigned char> pixels;
    };
    bool Load(const std::string& path);
    void StartPreparing();
    Glyph Place(int index, int width, int height, int xoff, int yoff, const unsigned char* pixels);
    std::vector<unsigned char> data_;
    std::vector<unsigned char> info_;  // stbtt_fontinfo, kept opaque here
    float scale_ = 1, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::future<std::unordered_map<uint32_t, Prepared>> preparing_;
    std::unordered_map<uint32_t, Prepared> prepared_;
    bool atlasFullLogged_ = false;
};

}  // namespace Rz
