#pragma once
// The camera engine on GStreamer (the implementation of CameraEngine.h, for
// the core library only). One class over several files, by what it does:
//   GstCameraEngine.cpp            source choice, graph state, bus messages
//   GstCameraEngine_Live.cpp       the live graph and its display frames
//   GstCameraEngine_Recording.cpp  the recording branch and its finish
//   GstCameraEngine_Player.cpp     the player graph
// The device list comes from GstDeviceWatch, the frame conversions from
// GstFrames, format and caps translation from GstFormats.
//
// The live picture:
//   source ! capsfilter(chosen format) ! [jpegdec | decodebin]
//     ! (grab probe) ! videoconvertscale ! capsfilter(BGRx, display size) !
//     appsink
// The grab probe keeps a reference to the newest full-size frame in the
// camera's own format (no copy, newest wins); it is converted to BGR only when
// a picture is asked for. The display branch is scaled to the video widget's
// size in one pass, so the widget paints it 1:1.
// An MJPEG camera's frames (when no encoder needs them decoded) skip the
// decoder and scaler: source ! capsfilter ! appsink, and the appsink's
// callback decodes each frame scaled for the view (JpegFrameDecoder) and
// keeps the compressed frame, which GrabFrame decodes at full size. A frame
// that does not decode is dropped and counted. YUY2, I420 and NV12 frames
// take the same short path: the callback converts them to the view's size
// with the engine's own area-averaging converter (ViewScaler).
//
// While recording, a tee splits the stream. Without an encoder it sits right
// after the source, so the file gets the camera's frames as delivered (JPEG
// frames of an MJPEG camera are not decoded for it):
//   source ! capsfilter ! tee ! queue(leaky) ! [decoder] ! <display as above>
//                         tee ! capture
// With an encoder it sits after the decoder, so frames are decoded once:
//   source ! capsfilter ! [decoder] ! tee ! queue(leaky) ! <display>
//                                     tee ! capture
// capture is a bin: queue ! [videoconvert ! capsfilter(BGRx) when only the
//   colour range changes] ! [videoconvert ! capsfilter(I420/YUY2 in the
//   colours the file is played in)] ! [encoder]
//   ! avimux ! filesink. The display queue drops frames when the display
// falls behind; the capture queue never drops, so the file's frames follow
// each other as the camera sent them. Stopping sends end-of-stream into the
// capture bin only and waits until it reaches the file sink: avimux has then
// written its index and header.
//
// The player: filesrc ! avidemux ! (first video stream) decodebin !
//   (grab probe) ! videoconvertscale ! capsfilter ! appsink(synchronised).
// Bus messages of both are watched on the default GLib main context, which
// Qt's event loop runs, so they arrive on the user-interface thread.
#include "CameraEngine.h"
#include "GstDeviceWatch.h"
#include "GstFrames.h"
#include "GstHandles.h"
#include "JpegFrameDecoder.h"
#include "SnapshotButton.h"

#include <gst/app/gstappsink.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace mivo {

class GstCameraEngine final : public CameraEngine {
public:
    GstCameraEngine();
    ~GstCameraEngine() override;

    bool StartDeviceMonitor() override { return devices_.Start(); }
    QList<CaptureDevice> Devices() const override { return devices_.Devices(); }

    bool SelectSource(int index) override;
    bool HasSource() const override { return bool(source_); }
    QString SourcePath() const override { return source_ ? sourceInfo_.devicePath : QString(); }
    QList<VideoFormat> SourceFormats() const override;
    bool SetSourceFormat(const VideoFormat& format) override;
    std::optional<VideoFormat> SourceFormat() const override { return format_; }

    bool Start(QString* error) override;
    bool Pause() override;
    bool Resume() override { return ChangeState(GST_STATE_PLAYING); }
    void Stop() override;
    GraphState State() const override;

    bool StartRecording(const RecordingRequest& request, QString* error) override;
    bool StopRecording() override;
    bool IsRecording() const override { return recording_; }
    RecordingCounters Recorded() const override { return {delivered_.load(), written_.load()}; }

    bool OpenFile(const QString& fileName, QString* error) override;
    qint64 Position_ms() const override;
    qint64 Duration_ms() const override;
    bool Seek(qint64 position_ms) override;

    FrameSlot& Frames() override { return slot_; }
    std::unique_ptr<CameraControls> OpenControls() override;
    void SetDisplaySize(const QSize& size) override;
    QSize DisplaySize() const override { return displaySize_; }
    std::uint64_t CorruptFrames() const override { return corrupt_.load(); }
    QImage GrabFrame() override;
    std::uint64_t GrabbedFrames() const override;

private:
    static constexpr qint64 kFirstFrameTimeout_ms = 4000;
    static constexpr GstClockTime kStateChangeTimeout_ns = 2 * GST_SECOND;
    static constexpr const char* kNoGraph = "the graph could not be built for this format";
    // The longest wait for a recording's end-of-stream to reach the file.
    static constexpr auto kFinishTimeout = std::chrono::seconds(5);

    enum class ViewPath { Gst, Jpeg, Raw };
    enum class Mode { Live, Recording, Player };

    // Source and state (GstCameraEngine.cpp).
    void WatchSnapshotButton();
    bool ChangeState(GstState state);
    bool Fail(QString* error, const QString& why);
    bool ChooseFormat(QString* error);
    static gboolean OnPipelineMessage(GstBus*, GstMessage* msg, gpointer user);
    void DeliverFrame() { emit FrameArrived(); }
    void HandOver(QImage frame);

    // Elements added to a bin one after the other, each linked to the one
    // before; ok turns false at the first that is missing or does not link.
    struct Chain {
        GstBin* bin;
        GstElement* last = nullptr;
        bool ok = true;
        std::vector<GstElement*> added;  // in the order they were added
        GstElement* Add(GstElement* e);
        GstElement* Make(const char* factory, const char* name) {
            return Add(gst_element_factory_make(factory, name));
        }
        void Step(GstElement* next);
        // tee ! queue(leaky), the display's side of a split; returns the tee.
        GstElement* Split();
    };

    // The live graph (GstCameraEngine_Live.cpp).
    bool Run(QString* error);
    bool Build(const RecordingRequest* rec, QString* why);
    bool AddView(Chain& chain, bool encode, GstElement*& tee);
    ViewPath ChooseViewPath(bool encode) const;
    static bool Link(GstElement* from, GstElement* to);
    GstCaps* DisplayCaps() const;
    QSize ViewSize() const;
    void AddOwnDisplay(GstElement* sink);
    void AddDisplay(GstBin* bin, GstElement* scale, bool& ok, bool synchronised = false);
    static GstFlowReturn OnNewSample(GstAppSink* sink, gpointer user);
    static GstFlowReturn OnNewPreroll(GstAppSink* sink, gpointer user);
    static GstPadProbeReturn OnGrabProbe(GstPad* pad, GstPadProbeInfo* info, gpointer user);
    static GstFlowReturn OnCameraSample(GstAppSink* sink, gpointer user);
    void KeepGrabbed(gst::Sample& sample);

    // The recording branch (GstCameraEngine_Recording.cpp).
    bool AddRecordingBranch(GstBin* bin, GstElement* filter, GstElement* tee, const RecordingRequest& rec,
                            QString* why);
    gst::Element BuildCapture(const RecordingRequest& rec, const QString& pixelFormat, bool encode, QString* why);
    bool CaptureInput(const RecordingRequest& rec, const QString& pixelFormat, bool encode, gst::Caps& input,
                      QString* why) const;
    bool AddConversions(Chain& chain, const RecordingRequest& rec, bool encode, const gst::Caps& input);
    bool AddEncoder(Chain& chain, const RecordingRequest& rec, QString* why);
    void WatchCapture(GstElement* last, GstElement* file);
    bool FinishRecording();
    bool CaptureBranchRefused() const;
    static GstPadProbeReturn OnDelivered(GstPad*, GstPadProbeInfo*, gpointer user);
    static GstPadProbeReturn OnWritten(GstPad*, GstPadProbeInfo*, gpointer user);
    static GstPadProbeReturn OnCaptureEvent(GstPad*, GstPadProbeInfo* info, gpointer user);

    // The player graph (GstCameraEngine_Player.cpp).
    bool BuildPlayer(const QString& fileName);
    bool Preroll(QString* error);

    GstDeviceWatch devices_;
    gst::Device source_;
    CaptureDevice sourceInfo_;
    std::unique_ptr<SnapshotButtonReader> button_;
    std::optional<VideoFormat> format_;
    gst::Element pipeline_;
    guint pipelineWatch_ = 0;
    FrameSlot slot_;
    std::atomic<bool> firstFrame_{false};
    QSize displaySize_;
    GstElement* displayFilter_ = nullptr;  // owned by pipeline_
    mutable std::mutex grabMutex_;
    gst::Sample grabbed_;              // the newest full-size frame, as the camera sent it
    std::uint64_t grabbedSerial_ = 0;  // counts every grabbed frame; never reset
    JpegFrameDecoder grabDecoder_;     // user-interface thread
    ViewPath viewPath_ = ViewPath::Gst;  // set while no graph runs
    ViewConverter view_;                 // streaming thread
    std::atomic<std::uint64_t> viewSize_{0};  // displaySize_ for the streaming thread: width << 32 | height
    std::atomic<std::uint64_t> corrupt_{0};
    std::mutex conversionMutex_;  // held by the streaming thread while it converts a frame

    Mode mode_ = Mode::Live;
    bool recording_ = false;            // a recording runs and is not finished yet
    GstElement* captureBin_ = nullptr;  // owned by pipeline_
    std::mutex captureMutex_;
    std::condition_variable captureCv_;
    bool captureEnded_ = false;  // end-of-stream reached the file sink
    std::atomic<std::uint64_t> delivered_{0}, written_{0};
};

}  // namespace mivo
