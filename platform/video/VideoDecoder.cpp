/*
 * Decodes video files to RGBA pictures and encodes RGBA pictures to MP4, using FFmpeg's libraries.
 * The decoder pulls: NextFrame asks the codec for a picture and reads packets from the file only
 * when the codec wants more. The encoder pushes: WriteFrame converts and sends a picture, then
 * Drain moves the finished packets into the file. Both keep their library objects in an Impl whose
 * Close frees them and may be called repeatedly, so a failed Open can simply close. An encoded
 * file is complete only after Finish succeeds.
 */
#include "platform/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace Rz {

namespace {
std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}
}  // namespace

// ------------------------------------------------------------------------------- decoder

struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    // Seconds per timestamp unit of the chosen stream.
    double timeBase = 0;
    double frameRate = 25;
    // Set once the file has no more packets and the codec was told so; from then on only pictures
    // it still holds can come out.
    bool draining = false;
    std::string error;

    // Works on a partly opened decoder, since the free functions accept null. The error text is
    // left alone, so it can still be read after closing.
    void Close() {
        sws_freeContext(scale);
        // Unlike the calls below, sws_freeContext takes the pointer by value and cannot reset it,
        // so a second Close would free it twice without this.
        scale = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        stream = -1;
        draining = false;
    }
    bool Fail(const std::string& what) {
        error = what;
        return false;
    }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() {
    impl_->Close();
}

bool VideoDecoder::Open(const std::string& path, std::string* error) {
    Impl& d = *impl_;
    d.Close();
    d.error.clear();
    // Releases whatever was opened so far, so after a failure IsOpen is false and the size is 0 by
    // 0.
    auto fail = [&](const std::string& what) {
        d.Close();
        d.error = what;
        if (error) *error = what;
        return false;
    };
    int rc = avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
    if (rc < 0) return fail("cannot open " + path + ": " + AvError(rc));
    rc = avformat_find_stream_info(d.format, nullptr);
    if (rc < 0) return fail("cannot read " + path + ": " + AvError(rc));
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d.stream < 0) return fail("no video stream in " + path);
    AVStream* st = d.format->streams[d.stream];
    const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
    if (!decoder) return fail("no decoder for the video of " + path);
    d.codec = avcodec_alloc_context3(decoder);
    if (!d.codec || avcodec_parameters_to_context(d.codec, st->codecpar) < 0)
        return fail("cannot set up the decoder for " + path);
    rc = avcodec_open2(d.codec, decoder, nullptr);
    if (rc < 0) return fail("cannot start the decoder for " + path + ": " + AvError(rc));
    // The limit bounds the buffer NextFrame fills: 4096 x 4096 x 4 bytes is 64 MiB.
    if (d.codec->width <= 0 || d.codec->height <= 0 || d.codec->width > 4096 ||
        d.codec->height > 4096)
        return fail("unsupported picture size in " + path);
    // Source and target sizes are equal, so only the pixel format changes.
    d.scale =
        sws_getContext(d.codec->width, d.codec->height, d.codec->pix_fmt, d.codec->width,
                       d.codec->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();
    if (!d.scale || !d.frame || !d.packet) return fail("out of memory opening " + path);
    d.timeBase = av_q2d(st->time_base);
    // Prefers the average rate and falls back to the stream's base rate. A rate of 30000/1001
    // becomes about 29.97; with neither usable the result is 25.
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    d.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    return true;
}

void VideoDecoder::Close() {
    impl_->Close();
}
bool VideoDecoder::IsOpen() const {
    return impl_->codec != nullptr;
}
int VideoDecoder::Width() const {
    return impl_->codec ? impl_->codec->width : 0;
}
int VideoDecoder::Height() const {
    return impl_->codec ? impl_->codec->height : 0;
}
double VideoDecoder::FrameRate() const {
    return impl_->frameRate;
}
const std::string& VideoDecoder::Error() const {
    return impl_->error;
}

// Loops until the codec yields a picture, because one packet need not give exactly one: codecs may
// hold pictures back to reorder them. False with an empty Error() means the normal end, which
// VideoPlayer relies on to tell it from a failure.
bool VideoDecoder::NextFrame(std::vector<uint8_t>& rgba, double& seconds) {
    Impl& d = *impl_;
    if (!d.codec) return d.Fail("not open");
    for (;;) {
        int rc = avcodec_receive_frame(d.codec, d.frame);
        if (rc == 0) {
            const int w = d.codec->width, h = d.codec->height;
            if (d.frame->width != w || d.frame->height != h)
                return d.Fail("the picture size changed mid-stream");
            rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            // RGBA is a single packed plane, so only the first pointer and stride are used.
            uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
            int dstStride[4] = {w * 4, 0, 0, 0};
            sws_scale(d.scale, d.frame->data, d.frame->linesize, 0, h, dst, dstStride);
            // With a time base of 1/12800, a timestamp of 1024 gives 0.08 seconds. A picture
            // without a timestamp gets 0.
            int64_t pts = d.frame->best_effort_timestamp;
            seconds = pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * d.timeBase;
            av_frame_unref(d.frame);
            return true;
        }
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) return d.Fail("decoding failed: " + AvError(rc));
        // The codec wants input but none is left, so stop here instead of reading on.
        if (d.draining) return false;
        // Feed the next packet of our stream.
        for (;;) {
            rc = av_read_frame(d.format, d.packet);
            if (rc < 0) {
                d.draining = true;
                // A null packet starts the flush: the codec hands out its held pictures and then
                // reports the end.
                avcodec_send_packet(d.codec, nullptr);
                break;
            }
            if (d.packet->stream_index == d.stream) {
                rc = avcodec_send_packet(d.codec, d.packet);
                av_packet_unref(d.packet);
                if (rc < 0 && rc != AVERROR(EAGAIN))
                    return d.Fail("the video is damaged: " + AvError(rc));
                break;
            }
            // Packets of other streams, such as sound, are released and skipped.
            av_packet_unref(d.packet);
        }
    }
}

// Seeks to the key frame at or before timestamp 0. It needs an open decoder, and the next picture
// comes from NextFrame.
bool VideoDecoder::Rewind() {
    Impl& d = *impl_;
    if (!d.codec) return false;
    if (av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Discards pictures from the old position and ends the flushed state; without this a codec
    // that reached its end would keep reporting it.
    avcodec_flush_buffers(d.codec);
    d.draining = false;
    return true;
}

// ------------------------------------------------------------------------------- encoder

struct VideoEncoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    // Owned by `format`, so Close does not free it separately.
    AVStream* stream = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    // Number of the next picture, used as its timestamp.
    int64_t next = 0;
    // True between a successful header write and Close; WriteFrame and Finish refuse to work
    // without it.
    bool headerWritten = false;
    std::string error;

    void Close() {
        // The output file is closed first, because its handle lives in the format context freed
        // next. Formats flagged NOFILE manage their own output.
        if (format && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
        avformat_free_context(format);
        format = nullptr;
        sws_freeContext(scale);
        scale = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        headerWritten = false;
    }
    // Writes out every packet that is ready. Wanting more input and having reached the end both
    // count as success, so it serves after each picture and for the final flush.
    bool Drain() {
        for (;;) {
            int rc = avcodec_receive_packet(codec, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return Fail("encoding failed: " + AvError(rc));
            // The muxer may choose a finer time base than the codec's. At 25 frames per second,
            // timestamp 3 becomes 1536 in a stream base of 1/12800, still 0.12 seconds.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            rc = av_interleaved_write_frame(format, packet);
            if (rc < 0) return Fail("writing failed: " + AvError(rc));
        }
    }
    bool Fail(const std::string& what) {
        error = what;
        return false;
    }
};

VideoEncoder::VideoEncoder() : impl_(std::make_unique<Impl>()) {}
VideoEncoder::~VideoEncoder() {
    impl_->Close();
}
const std::string& VideoEncoder::Error() const {
    return impl_->error;
}

bool VideoEncoder::Open(const std::string& path, int width, int height, int framesPerSecond,
                        std::string* error) {
    Impl& e = *impl_;
    e.Close();
    auto fail = [&](const std::string& what) {
        e.Close();
        e.error = what;
        if (error) *error = what;
        return false;
    };
    if (avformat_alloc_output_context2(&e.format, nullptr, "mp4", path.c_str()) < 0)
        return fail("cannot make an MP4 file");
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return fail("no MPEG-4 encoder");
    e.stream = avformat_new_stream(e.format, nullptr);
    e.codec = avcodec_alloc_context3(encoder);
    if (!e.stream || !e.codec) return fail("out of memory");
    e.codec->width = width;
    e.codec->height = height;
    // One time unit is one picture, so the timestamps can simply count up.
    e.codec->time_base = AVRational{1, framesPerSecond};
    e.codec->framerate = AVRational{framesPerSecond, 1};
    e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // At most one second of pictures separates two key frames.
    e.codec->gop_size = framesPerSecond;
    e.codec->bit_rate = 400000;
    // Such containers keep the codec's setup data in the file header, so this flag must be set
    // before the codec opens.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER)
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(e.codec, encoder, nullptr);
    if (rc < 0) return fail("cannot start the encoder: " + AvError(rc));
    // Copied after opening, when the codec has filled in its setup data, and before the header
    // that stores it.
    avcodec_parameters_from_context(e.stream->codecpar, e.codec);
    e.stream->time_base = e.codec->time_base;
    e.stream->avg_frame_rate = e.codec->framerate;
    rc = avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) return fail("cannot write " + path + ": " + AvError(rc));
    rc = avformat_write_header(e.format, nullptr);
    if (rc < 0) return fail("cannot write the header of " + path + ": " + AvError(rc));
    e.headerWritten = true;
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    e.frame->format = AV_PIX_FMT_YUV420P;
    e.frame->width = width;
    e.frame->height = height;
    if (av_frame_get_buffer(e.frame, 0) < 0) return fail("out of memory");
    e.scale = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!e.scale) return fail("cannot convert the pictures");
    e.next = 0;
    return true;
}

bool VideoEncoder::WriteFrame(const std::vector<uint8_t>& rgba) {
    Impl& e = *impl_;
    if (!e.headerWritten) return e.Fail("not open");
    const int w = e.codec->width, h = e.codec->height;
    if (rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return e.Fail("picture of the wrong size");
    // The encoder may still hold a reference to the last picture's buffer; this gives the frame
    // its own copy before it is overwritten.
    if (av_frame_make_writable(e.frame) < 0) return e.Fail("out of memory");
    const uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int srcStride[4] = {w * 4, 0, 0, 0};
    sws_scale(e.scale, src, srcStride, 0, h, e.frame->data, e.frame->linesize);
    // At 25 frames per second, picture 50 is shown at 2 seconds.
    e.frame->pts = e.next++;
    int rc = avcodec_send_frame(e.codec, e.frame);
    if (rc < 0) return e.Fail("encoding failed: " + AvError(rc));
    return e.Drain();
}

bool VideoEncoder::Finish() {
    Impl& e = *impl_;
    if (!e.headerWritten) return false;
    // A null frame tells the encoder to release the pictures it still holds.
    avcodec_send_frame(e.codec, nullptr);
    bool ok = e.Drain();
    // The trailer is written even when draining failed, but the result then stays false. It must
    // precede Close, which frees the format context.
    ok = av_write_trailer(e.format) >= 0 && ok;
    e.Close();
    return ok;
}

}  // namespace Rz
