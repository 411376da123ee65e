#include "AviFrameReader.h"

#include <QDir>
#include <QFile>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace mivo {
namespace {

// ---- owning handles ---------------------------------------------------------

struct ObjectUnref {
    void operator()(gpointer p) const {
        if (p) gst_object_unref(p);
    }
};
struct SampleUnref {
    void operator()(GstSample* p) const {
        if (p) gst_sample_unref(p);
    }
};
struct MessageUnref {
    void operator()(GstMessage* p) const {
        if (p) gst_message_unref(p);
    }
};
using Bus = std::unique_ptr<GstBus, ObjectUnref>;
using Pad = std::unique_ptr<GstPad, ObjectUnref>;
using Sample = std::unique_ptr<GstSample, SampleUnref>;
using Message = std::unique_ptr<GstMessage, MessageUnref>;

// A mapped video frame, unmapped when the guard ends.
class MappedFrame {
public:
    MappedFrame(GstBuffer* buffer, GstVideoInfo* info) {
        ok_ = gst_video_frame_map(&frame_, info, buffer, GST_MAP_READ);
    }
    ~MappedFrame() {
        if (ok_) gst_video_frame_unmap(&frame_);
    }
    MappedFrame(const MappedFrame&) = delete;
    MappedFrame& operator=(const MappedFrame&) = delete;
    explicit operator bool() const { return ok_; }
    const GstVideoFrame& get() const { return frame_; }

private:
    GstVideoFrame frame_{};
    bool ok_ = false;
};

using Clock = std::chrono::steady_clock;

// Nanoseconds left until the deadline; 0 when it has passed.
GstClockTime Remaining_ns(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
    return left > 0 ? GstClockTime(left) : 0;
}

QString ErrorText(GstMessage* message) {
    GError* err = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &err, &debug);
    const QString text = QString::fromUtf8(err ? err->message : "unknown error");
    if (err) g_error_free(err);
    g_free(debug);
    return text;
}

// ---- the decoding pipeline --------------------------------------------------

// avidemux names its video pads video_0, video_1 ... in stream order: the
// first video stream is "video_0". Streaming thread: links pads only.
void OnDemuxerPad(GstElement* /*demuxer*/, GstPad* pad, gpointer decoder) {
    gchar* name = gst_pad_get_name(pad);
    const bool first = name && std::strcmp(name, "video_0") == 0;
    g_free(name);
    if (!first) return;
    const Pad sink(gst_element_get_static_pad(static_cast<GstElement*>(decoder), "sink"));
    if (sink && !gst_pad_is_linked(sink.get())) gst_pad_link(pad, sink.get());
}

// Streaming thread: links the decoder's (only) picture pad to the converter.
void OnDecoderPad(GstElement* /*decoder*/, GstPad* pad, gpointer converter) {
    const Pad sink(gst_element_get_static_pad(static_cast<GstElement*>(converter), "sink"));
    if (sink && !gst_pad_is_linked(sink.get())) gst_pad_link(pad, sink.get());
}

// filesrc ! avidemux ~ decodebin ~ videoconvert ! appsink(BGR). Set to NULL
// and released when the object ends, so no early return leaves it running.
class FramePipeline {
public:
    ~FramePipeline() {
        if (pipeline_) {
            gst_element_set_state(pipeline_, GST_STATE_NULL);
            gst_object_unref(pipeline_);
        }
    }

    bool Build(const QString& path, bool playing, QString* error) {
        pipeline_ = gst_pipeline_new(nullptr);
        GstElement* source = gst_element_factory_make("filesrc", nullptr);
        GstElement* demuxer = gst_element_factory_make("avidemux", nullptr);
        GstElement* decoder = gst_element_factory_make("decodebin", nullptr);
        GstElement* converter = gst_element_factory_make("videoconvert", nullptr);
        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        // Once added, the pipeline owns them; the unadded ones are released here.
        if (!pipeline_ || !source || !demuxer || !decoder || !converter || !sink) {
            for (GstElement* e : {source, demuxer, decoder, converter, sink})
                if (e) gst_object_unref(gst_object_ref_sink(e));
            *error = QStringLiteral("a GStreamer element is missing (base, good plug-ins)");
            return false;
        }
        gst_bin_add_many(GST_BIN(pipeline_), source, demuxer, decoder, converter, sink, nullptr);
        sink_ = sink;

        g_object_set(source, "location", QFile::encodeName(path).constData(), nullptr);
        GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGR", nullptr);
        // Sequential reading runs the pipeline: as fast as it decodes, one
        // frame waiting at a time.
        g_object_set(sink, "caps", caps, "sync", FALSE, "max-buffers", playing ? 1u : 0u, "drop", FALSE,
                     "enable-last-sample", FALSE, nullptr);
        gst_caps_unref(caps);
        g_signal_connect(demuxer, "pad-added", G_CALLBACK(OnDemuxerPad), decoder);
        g_signal_connect(decoder, "pad-added", G_CALLBACK(OnDecoderPad), converter);
        if (!gst_element_link(source, demuxer) || !gst_element_link(converter, sink)) {
            *error = QStringLiteral("the decoding pipeline cannot be linked");
            return false;
        }
        bus_.reset(gst_element_get_bus(pipeline_));
        return true;
    }

    // Starts the pipeline towards PAUSED (preroll) or PLAYING.
    bool Start(GstState state, QString* error) {
        if (gst_element_set_state(pipeline_, state) != GST_STATE_CHANGE_FAILURE) return true;
        *error = PendingError().value_or(QStringLiteral("the file cannot be opened"));
        return false;
    }

    // Waits until the pipeline has prerolled (after a start or a flushing
    // seek). An error on the bus or the deadline ends the wait.
    bool WaitPrerolled(Clock::time_point deadline, QString* error) {
        for (;;) {
            const GstClockTime left = Remaining_ns(deadline);
            if (left == 0) break;
            const Message message(gst_bus_timed_pop_filtered(
                bus_.get(), left, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE)));
            if (!message) break;
            if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
                *error = ErrorText(message.get());
                return false;
            }
            return true;
        }
        *error = QStringLiteral("timed out");
        return false;
    }

    // The error the pipeline reported, if any, without waiting.
    std::optional<QString> PendingError() {
        const Message message(gst_bus_pop_filtered(bus_.get(), GST_MESSAGE_ERROR));
        if (!message) return std::nullopt;
        return ErrorText(message.get());
    }

    bool Seek(std::int64_t position_ns) {
        return gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                       GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), position_ns);
    }

    // The sample the sink prerolled on; null at the end of the stream.
    Sample PrerollSample() { return Sample(gst_app_sink_try_pull_preroll(GST_APP_SINK(sink_), 0)); }

    // The next frame of a playing pipeline. Null at the end of the stream, on
    // an error or at the deadline (*error says which).
    Sample NextSample(Clock::time_point deadline, QString* error) {
        constexpr GstClockTime kPoll_ns = 50 * GST_MSECOND;
        for (;;) {
            if (auto pending = PendingError()) {
                *error = *pending;
                return nullptr;
            }
            const GstClockTime left = Remaining_ns(deadline);
            if (left == 0) {
                *error = QStringLiteral("timed out");
                return nullptr;
            }
            Sample sample(gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), std::min(left, kPoll_ns)));
            if (sample) return sample;
            if (gst_app_sink_is_eos(GST_APP_SINK(sink_))) {
                *error = QStringLiteral("the stream ended first");
                return nullptr;
            }
        }
    }

private:
    GstElement* pipeline_ = nullptr;
    GstElement* sink_ = nullptr;  // owned by the pipeline
    Bus bus_;
};

// Whether a sample is frame `index`: its time stamp lies in that frame's
// interval. A decoder may move the stamp of the first frame after a seek up
// to the seek position, so any point of the interval counts; the slack
// absorbs rounding of the demuxer's stamps.
bool SampleIsFrame(GstSample* sample, const AviStreamInfo& stream, unsigned index) {
    constexpr std::int64_t kSlack_ns = 1000;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer)) return false;
    const auto pts = static_cast<std::int64_t>(GST_BUFFER_PTS(buffer));
    return pts >= stream.FrameStart_ns(index) - kSlack_ns && pts < stream.FrameStart_ns(index + 1) - kSlack_ns;
}

}  // namespace

bool AviFrameReader::Fail(const QString& text) {
    error_ = QStringLiteral("\"%1\": %2").arg(QDir::toNativeSeparators(data_.FileName), text);
    return false;
}

bool AviFrameReader::ReserveFrameBuffer(std::int64_t bytes) {
    if (bytes > kMaxAviFrameBytes) return false;
    try {
        if (!data_.Allocated) {
            data_.FrameBuffer.assign(std::size_t(std::max(bytes, kInitialAviFrameBufferBytes)), 0);
            data_.Allocated = true;
        } else if (std::int64_t(data_.FrameBuffer.size()) < bytes) {
            data_.FrameBuffer.resize(std::size_t(bytes));
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void AviFrameReader::BufferInitialGetAviFrame() {
    data_.FrameBufferSize = -1;
    data_.Allocated = false;
    std::vector<std::uint8_t>().swap(data_.FrameBuffer);
}

void AviFrameReader::ReleaseGetAviFrameBuffer() {
    std::vector<std::uint8_t>().swap(data_.FrameBuffer);
    data_.Allocated = false;
}

bool AviFrameReader::GetAviFrame(const QString& fileName, QImage* target, unsigned frameIndex) {
    error_.clear();
    data_.FileName = fileName;
    data_.Stream = AviStreamInfo{};
    QString why;
    if (!ReadAviHeaders(fileName, &data_.Stream, &why)) return Fail(why);
    const AviStreamInfo& stream = data_.Stream;
    if (stream.FrameCount <= std::int64_t{frameIndex})
        return Fail(QStringLiteral("it has %1 frames, no frame %2").arg(stream.FrameCount).arg(frameIndex));
    // Refused from the header, before a decoder spends time and memory on it.
    if (((std::int64_t{stream.Width} * 3 + 3) & ~std::int64_t{3}) * stream.Height > kMaxAviFrameBytes)
        return Fail(QStringLiteral("a %1 x %2 picture is too large to read").arg(stream.Width).arg(stream.Height));

    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kAviReadTimeout_ms);
    Sample sample;
    reachedBy_ = seek_;
    if (seek_ == AviFrameSeek::Accurate) {
        FramePipeline pipeline;
        if (!pipeline.Build(fileName, false, &why) || !pipeline.Start(GST_STATE_PAUSED, &why) ||
            !pipeline.WaitPrerolled(deadline, &why))
            return Fail(why);
        // The middle of the frame: rounding of the demuxer's time stamps
        // cannot move it into a neighbour.
        const std::int64_t middle_ns = (stream.FrameStart_ns(frameIndex) + stream.FrameStart_ns(frameIndex + 1)) / 2;
        if (pipeline.Seek(middle_ns)) {
            if (!pipeline.WaitPrerolled(deadline, &why)) return Fail(why);
            sample = pipeline.PrerollSample();
            if (sample && !SampleIsFrame(sample.get(), stream, frameIndex)) sample.reset();
        }
    }
    if (!sample) {
        reachedBy_ = AviFrameSeek::Sequential;
        FramePipeline pipeline;
        if (!pipeline.Build(fileName, true, &why) || !pipeline.Start(GST_STATE_PLAYING, &why)) return Fail(why);
        for (unsigned i = 0; i <= frameIndex; ++i) {
            sample = pipeline.NextSample(deadline, &why);
            if (!sample) return Fail(why);
        }
    }

    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(sample.get());
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) ||
        GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGR)
        return Fail(QStringLiteral("the decoder gave no BGR picture"));
    const int width = GST_VIDEO_INFO_WIDTH(&info);
    const int height = GST_VIDEO_INFO_HEIGHT(&info);
    if (width <= 0 || height <= 0) return Fail(QStringLiteral("the decoded picture is empty"));
    // Rows padded to 4 bytes, as a Format_BGR888 picture's.
    const std::int64_t rowBytes = std::int64_t{width} * 3;
    const std::int64_t stride = (rowBytes + 3) & ~std::int64_t{3};
    const std::int64_t bytes = stride * height;
    if (!ReserveFrameBuffer(bytes))
        return Fail(QStringLiteral("a %1 x %2 picture is too large to read").arg(width).arg(height));

    const MappedFrame frame(buffer, &info);
    if (!frame) return Fail(QStringLiteral("the decoded picture cannot be read"));
    const auto* source = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame.get(), 0));
    const std::int64_t sourceStride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame.get(), 0);
    std::uint8_t* rows = data_.FrameBuffer.data();
    for (int y = 0; y < height; ++y) std::memcpy(rows + y * stride, source + y * sourceStride, std::size_t(rowBytes));
    data_.FrameBufferSize = bytes;

    const QImage picture = QImage(rows, width, height, int(stride), QImage::Format_BGR888).copy();
    if (picture.isNull()) return Fail(QStringLiteral("not enough memory for the picture"));
    *target = picture;
    return true;
}

}  // namespace mivo
