/*
 * Measures the library's clips instead of comparing them with stored copies: length, peak, the
 * step across a loop's seam, the level at the end and the rate of sign changes. The limits are
 * loose enough to let a sound be retuned but still catch silence, clipping, clicks or a cue that
 * moves the wrong way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/ClipLibrary.h"

namespace Rz {
namespace {

TEST(ClipLibrary, EveryBuiltInClipIsAudibleAndClean) {
    for (const auto& name : ClipLibrary::BuiltInNames()) {
        SCOPED_TRACE(name);
        ClipPtr clip = ClipLibrary::Find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->Length(), 0.05f);
        EXPECT_LT(clip->Length(), 6.f);
        float peak = 0;
        bool finite = true;
        for (float s : clip->Samples()) {
            // Finiteness is tracked apart from the peak because std::max(peak, NaN) returns peak,
            // so a NaN sample would leave the peak looking normal.
            finite = finite && std::isfinite(s);
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_TRUE(finite);
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.f);
    }
}

TEST(ClipLibrary, LoopsMeetThemselvesWithoutAClick) {
    for (const char* name : {"MenusMusic", "GamePlayMusic", "WheelSpin"}) {
        SCOPED_TRACE(name);
        const auto& s = ClipLibrary::Find(name)->Samples();
        ASSERT_GT(s.size(), 2u);
        // The first letter picks out WheelSpin, a short effect that needs only 0.3 seconds; the
        // two music loops need at least 3.
        EXPECT_GE(ClipLibrary::Find(name)->Length(), name[0] == 'W' ? 0.3f : 3.f);
        // The step across the seam must look like any step inside the loop.
        float largest = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        // The seam is held to two limits: no larger than the largest step inside the loop, and
        // below 0.05 even when the loop itself has steep steps.
        EXPECT_LE(std::abs(s.front() - s.back()), largest);
        EXPECT_LT(std::abs(s.front() - s.back()), 0.05f);
    }
}

TEST(ClipLibrary, EndsOfOneShotsAreSilentAndUnknownNamesAreNull) {
    for (const char* name : {"ButtonPress", "CountDown", "VictorySound", "Crunch"}) {
        const auto& s = ClipLibrary::Find(name)->Samples();
        EXPECT_LT(std::abs(s.back()), 0.01f) << name;
    }
    EXPECT_EQ(ClipLibrary::Find("NoSuchClip"), nullptr);
    ClipLibrary::Add(std::make_shared<const AudioClip>("Custom", std::vector<float>(10, 0.1f)));
    EXPECT_EQ(ClipLibrary::Find("Custom")->SampleCount(), 10);
}

TEST(ClipLibrary, CuesAreTheirPromisedShape) {
    // Victory rises, failure falls: compare where the energy sits early and late by the rate
    // of sign changes (a rough pitch) in the first and last note.
    auto crossings = [](const std::vector<float>& s, size_t from, size_t to) {
        int n = 0;
        // Starts at from + 1 because each sample is compared with the one before it, and stops at
        // the end of the clip if the window runs past it. Zero counts as positive.
        for (size_t i = from + 1; i < to && i < s.size(); ++i)
            n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    // The windows are equally long, 0.06 seconds, so their raw counts can be compared as pitch.
    // The late window starts at 0.08 * 4 = 0.32 seconds for victory and at 0.13 * 4 = 0.52 for
    // failure.
    const size_t note = static_cast<size_t>(0.06f * AudioClip::kSampleRate);
    const auto& up = ClipLibrary::Find("VictorySound")->Samples();
    const size_t lastUp = static_cast<size_t>(0.08f * 4 * AudioClip::kSampleRate);
    EXPECT_GT(crossings(up, lastUp, lastUp + note), crossings(up, 0, note));
    const auto& down = ClipLibrary::Find("RerizorFailedSound")->Samples();
    const size_t lastDown = static_cast<size_t>(0.13f * 4 * AudioClip::kSampleRate);
    EXPECT_LT(crossings(down, lastDown, lastDown + note), crossings(down, 0, note));
}

}  // namespace
}  // namespace Rz
