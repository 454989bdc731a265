#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "platform/ui/Font.h"

namespace Rz::Test {
namespace {

// The atlas texels of a glyph, row by row.
std::string Texels(const Glyph& g) {
    const AtlasImage& atlas = Font::Atlas().Image();
    std::string out;
    for (int y = 0; y < g.region.h; ++y)
        for (int x = 0; x < g.region.w; ++x)
            out += static_cast<char>(
                atlas.pixels[static_cast<size_t>((g.region.y + y) * atlas.width + g.region.x + x)]);
    return out;
}

// Glyphs the worker made ahead are the glyphs the main thread would have made: the same
// font under another path (never made ahead) gives the same measures and texels.
TEST(FontTest, GlyphsMadeAheadMatchGlyphsMadeOnTheSpot) {
    Font::PrepareDefaults();
    Font* ahead = Font::Get("", false);
    ASSERT_NE(ahead, nullptr);
    ahead->WaitUntilPrepared();
    const auto copy =
        std::filesystem::temp_directory_path() / ("rz_font_" + std::to_string(::getpid()) + ".ttf");
    std::filesystem::copy_file(Font::DefaultPath(false), copy,
                               std::filesystem::copy_options::overwrite_existing);
    Font* spot = Font::Get(copy.string(), false);
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(spot, ahead);
    for (uint32_t c : {U'A', U'g', U'7', U'%', U' ', U'~', U'\u00e9', U'\u4e00'}) {
        const Glyph& a = ahead->GetGlyph(c);
        const Glyph& b = spot->GetGlyph(c);
        EXPECT_EQ(a.region.w, b.region.w) << c;
        EXPECT_EQ(a.region.h, b.region.h) << c;
        EXPECT_EQ(a.xOffset, b.xOffset) << c;
        EXPECT_EQ(a.yOffset, b.yOffset) << c;
        EXPECT_EQ(a.advance, b.advance) << c;
        EXPECT_EQ(a.region.Valid(), c != U' ') << c;
        EXPECT_TRUE(Texels(a) == Texels(b)) << c;
    }
    std::filesystem::remove(copy);
}

}  // namespace
}  // namespace Rz::Test
