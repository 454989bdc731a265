#pragma once
// Per-frame timings of a run: the interval between frames (what the player sees: the real time
// handed to Engine::Frame) and the frame's own work (the time spent inside it). The summary
// gives, for each, the median, the 99th percentile, the mean of the slowest 1 % and the maximum.

#include <string>
#include <vector>

namespace Rz {

class FrameStats {
  public:
    void Add(double intervalSeconds, double workSeconds);
    int Count() const { return static_cast<int>(work_.size()); }

    struct Summary {
        double median = 0, p99 = 0, worstPercentMean = 0, max = 0;  // milliseconds
    };
    static Summary Summarize(std::vector<double> millis);
    Summary Interval() const { return Summarize(interval_); }
    Summary Work() const { return Summarize(work_); }
    // Two lines: "frame interval ..." and "frame work ...".
    std::string Report() const;

  private:
    std::vector<double> interval_, work_;  // milliseconds
};

}  // namespace Rz
