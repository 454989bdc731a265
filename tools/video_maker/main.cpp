// rerizor-video-maker OUTDIR: writes the three short sample videos of the local
// configuration server's cross-promotion campaigns (two seconds each, 320x180 at 24 frames a
// second): a sky gradient in the campaign's colours with a ball bouncing across it and a
// progress bar along the bottom, so a playing video is easy to tell from a still one.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/VideoDecoder.h"

namespace {

struct Sample {
    const char* file;
    unsigned char top[3], bottom[3], ball[3];
};

constexpr int kWidth = 320, kHeight = 180, kFps = 24, kFrames = 48;

void Paint(const Sample& s, int frame, std::vector<uint8_t>& rgba) {
    const float t = static_cast<float>(frame) / kFrames;
    const float bx = 30.f + t * (kWidth - 60.f);
    const float by = 40.f + std::fabs(std::sin(t * 6.2831853f * 1.5f)) * 80.f;
    for (int y = 0; y < kHeight; ++y) {
        const float k = static_cast<float>(y) / (kHeight - 1);
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(s.top[c] * (1 - k) + s.bottom[c] * k);
            p[3] = 255;
            const float dx = x - bx, dy = y - (kHeight - by);
            if (dx * dx + dy * dy < 18.f * 18.f)
                for (int c = 0; c < 3; ++c)
                    p[c] = s.ball[c];
            if (y >= kHeight - 8 && x < static_cast<int>(t * kWidth)) p[0] = p[1] = p[2] = 250;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rerizor-video-maker OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const Sample samples[] = {
        {"sky_racer.mp4", {40, 110, 220}, {200, 230, 255}, {250, 200, 40}},
        {"tower_drop.mp4", {120, 40, 160}, {250, 150, 90}, {60, 230, 120}},
        {"reef_run.mp4", {10, 120, 130}, {120, 220, 200}, {250, 90, 80}},
    };
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    for (const Sample& s : samples) {
        const std::string path = (out / s.file).string();
        Rz::VideoEncoder encoder;
        std::string error;
        if (!encoder.Open(path, kWidth, kHeight, kFps, &error)) {
            std::fprintf(stderr, "rerizor-video-maker: %s\n", error.c_str());
            return 1;
        }
        for (int f = 0; f < kFrames; ++f) {
            Paint(s, f, rgba);
            if (!encoder.WriteFrame(rgba)) {
                std::fprintf(stderr, "rerizor-video-maker: %s\n", encoder.Error().c_str());
                return 1;
            }
        }
        if (!encoder.Finish()) {
            std::fprintf(stderr, "rerizor-video-maker: %s is incomplete\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
