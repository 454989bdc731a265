#pragma once
// Reads a video file frame by frame into RGBA pictures (the first video stream; sound is
// ignored). Any container and codec the system's decoding libraries know will do. A file that
// cannot be opened, or that ends early, is reported, never thrown.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Rz {

class VideoDecoder {
  public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens `path`; false (and `error` says why) when it holds no decodable video.
    bool Open(const std::string& path, std::string* error = nullptr);
    void Close();
    bool IsOpen() const;

    int Width() const;
    int Height() const;
    // Frames per second as the file states it (25 when it states none).
    double FrameRate() const;

    // Decodes the next picture into `rgba` (Width() * Height() * 4 bytes, top row first) and
    // its presentation time in seconds from the start. False at the end of the stream or on a
    // decoding error (Error() then says which).
    bool NextFrame(std::vector<uint8_t>& rgba, double& seconds);
    // Back to the first frame.
    bool Rewind();
    const std::string& Error() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes a video file from RGBA pictures (MPEG-4 part 2 in an MP4 container): the build's
// tool that makes the cross-promotion sample videos uses it.
class VideoEncoder {
  public:
    VideoEncoder();
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    bool Open(const std::string& path, int width, int height, int framesPerSecond,
              std::string* error = nullptr);
    // One picture of Width x Height x 4 bytes, top row first.
    bool WriteFrame(const std::vector<uint8_t>& rgba);
    // Flushes and closes the file; false when the file is not complete.
    bool Finish();
    const std::string& Error() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Rz
