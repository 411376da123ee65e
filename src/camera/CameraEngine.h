#pragma once
// The camera engine as the camera component sees it: device enumeration with
// hot-plug events, and one graph at a time: the live picture (source ->
// picture frames), the live picture while recording (the same, plus a branch
// into an AVI file), or the player (AVI file -> picture frames).
// No GStreamer type appears here; GstCameraEngine implements it.
//
// Threads: every function and every signal runs on the user-interface thread.
// Frames arrive in Frames() from the streaming thread; FrameArrived() is then
// emitted on the user-interface thread (at most one pending at a time).
//
// Two pictures come out of a running graph: the display frames in Frames(),
// already scaled to the display size and in the painter's own format
// (Format_RGB32), and the camera's newest full-size frame, kept as delivered
// (shared, never copied) and converted to 24-bit BGR only when GrabFrame()
// asks for it.
#include "CameraControls.h"
#include "DeviceList.h"
#include "FrameSlot.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace mivo {

// One format a capture device offers (one entry of its caps).
struct VideoFormat {
    QString mediaType;    // "video/x-raw", "image/jpeg", ...
    QString pixelFormat;  // "YUY2", "NV12" ...; empty for compressed formats
    int width = 0;
    int height = 0;
    int fps_num = 0;  // 0: any / unknown
    int fps_den = 1;
    QSize Size() const { return {width, height}; }
    bool operator==(const VideoFormat&) const = default;
};

// What a recording writes: the file, and the encoder the frames pass through
// (an element factory name; empty: the camera's frames as delivered) with its
// property values as text.
struct RecordingRequest {
    QString fileName;
    QString encoder;
    QMap<QString, QString> encoderSettings;
};

// Frames of the running or last recording: those the camera delivered and
// those handed to the AVI multiplexer since it started.
struct RecordingCounters {
    std::uint64_t delivered = 0;
    std::uint64_t written = 0;
};

// The graph state as GetFilterGraphState reports it.
enum class GraphState { Other = 0, Stopped = 1, Paused = 2, Running = 3 };

class CameraEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CameraEngine() override = default;

    // Starts following the system's video capture devices. Idempotent.
    virtual bool StartDeviceMonitor() = 0;
    // The devices present, in enumeration order (arrival order).
    virtual QList<CaptureDevice> Devices() const = 0;

    // Chooses the device whose picture the graph shows; drops a built graph.
    virtual bool SelectSource(int deviceIndex) = 0;
    virtual bool HasSource() const = 0;
    virtual QString SourcePath() const = 0;
    // The formats the chosen device offers, in the device's order.
    virtual QList<VideoFormat> SourceFormats() const = 0;
    // The format the graph will use; false when the device does not offer it.
    virtual bool SetSourceFormat(const VideoFormat& format) = 0;
    virtual std::optional<VideoFormat> SourceFormat() const = 0;

    // Builds and runs the graph; returns once the first frame arrived, or false
    // (with a reason) when the device failed, refused the format or sent
    // nothing within a few seconds. Nothing stays running on failure.
    virtual bool Start(QString* error) = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    // Stops and dismantles the graph; the chosen source and format remain.
    // A running recording is finished first (see StopRecording).
    virtual void Stop() = 0;

    // Builds and runs the live graph with a recording branch: the display
    // frames and the grabbed frames go on as in Start, and every frame the
    // camera delivers also goes (through the encoder, if any) into the AVI
    // file. Returns as Start does; false (nothing running, no file left
    // behind by this call) when the file cannot be written, the encoder is
    // unknown or does not fit. Replaces a running graph.
    virtual bool StartRecording(const RecordingRequest& request, QString* error) = 0;
    // Ends the recording: the recording branch gets end-of-stream, so the
    // multiplexer writes its index, and the graph is stopped once the file
    // is complete (or after a bounded wait). True when the file was
    // completed; false when no recording ran or it could not be completed.
    virtual bool StopRecording() = 0;
    virtual bool IsRecording() const = 0;
    virtual RecordingCounters Recorded() const = 0;

    // Builds the player graph for an AVI file and starts playing it in real
    // time; returns once its first frame is ready, or false (nothing
    // running) for a file that cannot be played. Replaces a running graph.
    virtual bool OpenFile(const QString& fileName, QString* error) = 0;
    // The player's position and length in milliseconds (-1 unknown), and a
    // flushing seek to a position; the picture there is shown even while
    // paused.
    virtual qint64 Position_ms() const = 0;
    virtual qint64 Duration_ms() const = 0;
    virtual bool Seek(qint64 position_ms) = 0;
    virtual GraphState State() const = 0;

    // The display frames. Their size follows SetDisplaySize.
    virtual FrameSlot& Frames() = 0;
    // The controls of the chosen device (a new handle each call); null when
    // it has none that can be reached.
    virtual std::unique_ptr<CameraControls> OpenControls() = 0;
    // The size the display frames are scaled to inside the graph (the video
    // widget's size in device pixels); an empty size delivers the source's own
    // size. Takes effect at the next frame, also while the graph runs.
    virtual void SetDisplaySize(const QSize& size) = 0;
    virtual QSize DisplaySize() const = 0;
    // The newest full-size frame of the source as 24-bit BGR
    // (Format_BGR888), converted now; null when no frame arrived since the
    // graph started. Each call converts anew: callers keep the result.
    virtual QImage GrabFrame() = 0;
    // The serial number of the full-size frame GrabFrame would convert now;
    // 0 when there is none. Numbers never repeat, so a new number means a
    // newer picture.
    virtual std::uint64_t GrabbedFrames() const = 0;
    // Camera frames dropped since the graph started because they could not
    // be decoded (a corrupt or truncated JPEG frame); the picture goes on.
    virtual std::uint64_t CorruptFrames() const { return 0; }

signals:
    void DeviceAdded(const mivo::CaptureDevice& device);
    void DeviceRemoved(const mivo::CaptureDevice& device);
    // A new frame waits in Frames().
    void FrameArrived();
    // The running graph failed (device lost, stream error); it is stopped
    // (a recording in it finished as far as it could be).
    void StreamFailed(const QString& message);
    // The recording branch failed (the file could not be written, e.g. the
    // disk is full): the recording is finished as far as it could be and the
    // graph is stopped.
    void RecordingFailed(const QString& message);
    // The player reached the end of its file: no more frames come until it
    // is moved back (Seek) or stopped.
    void EndOfFile();
    // The chosen device's snapshot button was pressed.
    void SnapshotButtonPressed();
    // The chosen device has a snapshot button whose input device (node) this
    // user may not open, as on a system without the camera's access rule:
    // the button does nothing, everything else works. Emitted by
    // SelectSource for each newly chosen device.
    void SnapshotButtonUnreadable(const QString& node);
};

std::unique_ptr<CameraEngine> CreateGstCameraEngine();

}  // namespace mivo
