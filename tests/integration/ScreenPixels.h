#pragma once
// Screenshots read back pixel by pixel, for the legibility tests: WCAG relative luminance and
// contrast ratios, a label's text contrast against what is right behind it, and its drawn size.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ScreenPixels {

inline double Channel(unsigned char c) {
    double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

inline double Luminance(const unsigned char* p) {
    return 0.2126 * Channel(p[0]) + 0.7152 * Channel(p[1]) + 0.0722 * Channel(p[2]);
}

inline double Ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A screenshot read back into memory (RGBA, top row first).
struct Picture {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    explicit Picture(const std::string& path) {
        int n = 0;
        px = stbi_load(path.c_str(), &w, &h, &n, 4);
    }
    ~Picture() { stbi_image_free(px); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    const unsigned char* At(int x, int y) const {
        return px + (static_cast<size_t>(y) * w + x) * 4;
    }

    // The contrast of a label's glyphs against what is behind them: the background is the
    // median luminance of the label's box (the glyphs cover the lesser part of it), the glyphs
    // the pixels that differ most from it (the 98th percentile, past the anti-aliased edges).
    double TextContrast(const Rz::UiRect& screen) const {
        std::vector<double> lum;
        const int x0 = std::max(0, static_cast<int>(screen.min.x));
        const int x1 = std::min(w, static_cast<int>(screen.max.x));
        const int y0 = std::max(0, h - static_cast<int>(screen.max.y));
        const int y1 = std::min(h, h - static_cast<int>(screen.min.y));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                lum.push_back(Luminance(At(x, y)));
        if (lum.empty()) return 0;
        std::vector<double> sorted = lum;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        const double background = sorted[sorted.size() / 2];
        std::vector<double> ratios;
        for (double l : lum)
            ratios.push_back(Ratio(l, background));
        std::sort(ratios.begin(), ratios.end());
        return ratios[static_cast<size_t>(ratios.size() * 0.98)];
    }
};

// Open lit ground at (x, y) keeps the meadow's own green (#7cc35a), within 28 a channel.
inline void ExpectMeadowGreen(const Picture& picture, int x, int y) {
    const unsigned char* g = picture.At(x, y);
    EXPECT_NEAR(g[0], 0x7c, 28) << "at " << x << "," << y;
    EXPECT_NEAR(g[1], 0xc3, 28) << "at " << x << "," << y;
    EXPECT_NEAR(g[2], 0x5a, 28) << "at " << x << "," << y;
}

// The height of a label's text in screen pixels.
inline float PixelFontSize(Rz::GameObject& label) {
    auto* text = label.GetComponent<Rz::Text>();
    auto* rect = label.GetComponent<Rz::RectTransform>();
    if (!text || !rect || rect->RectSize().y <= 0) return 0;
    return text->fontSize * rect->ScreenRect().Size().y / rect->RectSize().y;
}

}  // namespace ScreenPixels
