/*
 * Collects frame times given in seconds as milliseconds, and on request sorts a copy of each
 * series to derive the figures for a two-line text report.
 */
#include "platform/engine/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace Rz {

void FrameStats::Add(double intervalSeconds, double workSeconds) {
    interval_.push_back(intervalSeconds * 1e3);
    work_.push_back(workSeconds * 1e3);
}

FrameStats::Summary FrameStats::Summarize(std::vector<double> ms) {
    Summary s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    s.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    // With 200 frames this is index 198, the second slowest.
    s.p99 = ms[std::min(n - 1, (n * 99) / 100)];
    // Rounds down but takes at least one frame: 250 frames average the slowest two, 50 just the
    // slowest.
    const size_t worst = std::max<size_t>(1, n / 100);
    double sum = 0;
    for (size_t i = n - worst; i < n; ++i)
        sum += ms[i];
    s.worstPercentMean = sum / static_cast<double>(worst);
    s.max = ms.back();
    return s;
}

std::string FrameStats::Report() const {
    auto line = [&](const char* what, const Summary& s) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "frame %s over %d frames: median %.3f ms, 99th percentile %.3f ms, "
                      "slowest 1 %% mean %.3f ms, max %.3f ms\n",
                      what, Count(), s.median, s.p99, s.worstPercentMean, s.max);
        return std::string(buf);
    };
    return line("interval", Interval()) + line("work", Work());
}

}  // namespace Rz
