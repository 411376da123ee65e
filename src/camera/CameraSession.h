#pragma once
// A camera session: the engine of one camera component and everything done
// with it that needs no widget. It finds the cameras, connects the chosen one
// (the live graph), records, plays a file, writes the image properties and
// hands over the frames pictures are taken from. The camera component's
// widget drives it and shows what it tells; tests drive it without a widget.
// Everything here runs on the user-interface thread.
#include "CameraEngine.h"
#include "CameraProperties.h"
#include "Compressors.h"
#include "DeviceList.h"
#include "MeasureContext.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace mivo {

class AviFrameReader;
class CompressorProbes;
class ControlWriter;
class DiskSpaceWatch;

// What the running (or last) graph does.
enum class GraphKind { Preview, Recording, Player };

class CameraSession : public QObject {
    Q_OBJECT
public:
    explicit CameraSession(std::unique_ptr<CameraEngine> engine, QObject* parent = nullptr);
    ~CameraSession() override;

    CameraEngine& Engine() { return *engine_; }
    const CameraEngine& Engine() const { return *engine_; }
    // The measurement of the component this session serves: the live format
    // is the picture measured until a still replaces it, and a new picture
    // size asks for new rulers. A session on its own keeps one itself.
    void SetMeasure(MeasureContext* measure) { measure_ = measure ? measure : &ownMeasure_; }
    const MeasureContext& Measure() const { return *measure_; }
    // Starts following the devices (once the owner listens to the signals).
    void StartDeviceMonitor() { engine_->StartDeviceMonitor(); }

    // ---- Devices (CameraSession.cpp) ------------------------------------------
    // Searches the devices; true when an accepted camera is present.
    bool SearchDevice();
    // Captions of the Devices submenu, "<name> # <index>", for the accepted
    // devices in index order, with their device indices.
    QList<std::pair<QString, int>> DeviceMenuItems() const;
    // Replaces the accepted pairs (entry 0 stays the camera's own pair when
    // the list is empty); at most kMaxIdPairs are kept.
    void SetIdPairs(const QList<IdPair>& pairs);
    DeviceTables Tables;
    QList<IdPair> IdPairList;

    // ---- The live graph (CameraSession.cpp) -------------------------------------
    // Connects the selected device: builds and starts the 640 x 480 preview
    // and opens the image properties. False (nothing running) on failure.
    bool Connect();
    // Ends the connection; false when none was made.
    bool Disconnect();
    bool StopPreview();
    bool BuildPreviewGraph();
    bool StartPreview();
    bool StopGraph();
    // Reads the source's format; a new picture size is told (PictureSizeChanged).
    bool BuilderGraph();
    bool StartGraph();
    // StopGraph, BuilderGraph, StartGraph: the preview again.
    bool RestartPreview();
    bool GetResolution();
    // A preview whose graph stopped by itself is rebuilt (not while a still
    // picture is shown, nor recording or player graphs). True unless the
    // rebuild failed.
    bool ReviveStoppedPreview(bool stillShown);
    // Resumes the graph; a failure asks for "CannotStartVideo_MsgBox".
    bool ResumeGraph();
    QList<VideoFormat> GetVideoFormats() const { return engine_->SourceFormats(); }
    std::optional<VideoFormat> CurrentVideoFormat() const;
    // Stops, applies the format, rebuilds and restarts (only while connected).
    bool ApplyVideoFormat(const VideoFormat& format);
    // 1 stopped, 2 paused, 3 running, 0 otherwise.
    int GetFilterGraphState() const { return static_cast<int>(engine_->State()); }

    bool GraphConnected = false;
    // A graph was built for the video widget: pictures can be taken.
    bool GraphBuilt = false;
    GraphKind Graph = GraphKind::Preview;
    bool PreviewRunning = false;
    bool RecordingOrPlaying = false;
    // The live picture (not the player) is on show.
    bool LiveView = true;
    // The live format, restored when a frozen picture is released.
    int LiveVideoWidth = 0, LiveVideoHeight = 0;
    // The format seen at the last graph build.
    int BuiltVideoWidth = 0, BuiltVideoHeight = 0;
    // The capture format as last read ("By Resolution" window size).
    int FormatWidth = 0, FormatHeight = 0;

    // ---- Pictures (CameraSession.cpp) ----------------------------------------------
    // The camera's newest full-size frame as 24-bit BGR, as delivered (not
    // turned); null when no frame runs. Converted once per new frame.
    QImage GetStreamImage() const;
    // While the live picture is frozen, the frame it froze on stands for the
    // newest one, so what is snapshot or saved is what is shown, also when a
    // frame was still on its way through the pausing pipeline.
    void HoldFrame(const QImage& frame) { heldFrame_ = frame; }
    void ReleaseFrame() { heldFrame_ = QImage(); }
    // A grabbed frame as the video widget shows it: turned by FlipMode.
    QImage ShownPicture(const QImage& frame) const;
    // The current picture, turned by FlipMode; with combine 1 the overlay is
    // mixed over it (OverlayOnPicture). While recording or playing, and for
    // combine 1, the renderer answers; otherwise only a connected source.
    // False when there is no picture (bitmap unchanged).
    bool Snapshot(QImage& bitmap, int combine);
    // Mixes the shown overlay over a picture; unset: no overlay.
    std::function<void(QImage&)> OverlayOnPicture;
    int FlipMode = 3;
    // Removes a file (not a folder): into the desktop trash with toTrash,
    // else for good. True when the file is gone.
    static bool DiscardFile(const QString& fileName, bool toTrash);
    // The picture taken by the last accepted press of the camera's snapshot
    // button, and its source (1 the picture as shown, 0 the grabbed frame).
    QImage StillButtonPicture;
    int StillButtonSource = 0;
    // A button picture waits for the main window's gallery timer.
    bool StillPending = false;
    // The user was told that the camera's snapshot button cannot be read.
    bool SnapshotButtonWarned = false;

    // ---- Recording (CameraRecording.cpp) --------------------------------------------
    // CompressorIndex 0 writes the camera's frames as delivered; n >= 1
    // encodes them with entry n - 1 of VideoCompressors().
    bool VideoCaptureAvi(const QString& fileName);
    bool VideoCaptureAviStop();
    bool StopCapture();
    bool BuildCaptureGraph(const QString& fileName);
    bool StartCapture();
    bool FailCapture();
    bool FindCompressFilters();
    bool IsRecording() const;
    // The long names of VideoCompressors(), blank for those that cannot
    // record the camera's format.
    QStringList RecordingCompressorNames();
    // Asked before a recording with a compressor that has settings; false
    // cancels. Unset: the settings as they are.
    std::function<bool(const VideoCompressor&)> ConfirmCompressorSettings;
    // Where the recording's disk watch reads the free space of the file's
    // file system (tests stand in a full disk); empty: the file system itself.
    std::function<std::int64_t(const QString& path)> FreeSpaceSource;
    int CompressorIndex = 0;
    QMap<QString, EncoderSettings> CompressorSettings;
    QString CompressorFilter;
    QString LastRecordingError;
    bool RecordingCancelled = false;
    bool CompressorActive = false;
    bool UseCompressor = false;
    // A recording is being prepared (between StopCapture and StartCapture).
    bool RecordArmed = false;

    // ---- Player (CameraPlayer.cpp) --------------------------------------------------
    bool OpenPlayer(const QString& fileName);
    bool ClosePlayer();
    bool VideoPlay();
    bool VideoPause();
    // Back to the first frame; frame 8 of the file is handed on as the still
    // picture (PlayerStill).
    bool VideoStop();
    bool ReVideoPlay();
    // The end of the file: again from the start when repeating, else stop.
    void FilterGraphGraphComplete();
    // The position bar: a drag pauses a playing file and seeks while it
    // moves; the release seeks and plays on.
    void BeginSeekDrag();
    void SeekTo(qint64 position_ms);
    void EndSeekDrag(qint64 position_ms);
    bool PlayerOpen = false;
    bool RepeatPlay = false;
    bool PlayerAtEnd = false;
    QString PlayerFileName;

    // ---- Image properties (CameraPropertyWrites.cpp) -----------------------------------
    // As the component's VideoProcAmp_Com and CameraControl_Com, with the
    // bar's position as barValue (none: no bar). What a bar should show is
    // told by PropertyShown.
    bool ProcAmp(int property, int action, std::optional<int> barValue);
    bool CameraControl(int property, int mode, int action, std::optional<int> barValue);
    // Whether the user holds the property's bar: nothing is shown on it then.
    std::function<bool(int property)> PropertyHeld;
    const std::shared_ptr<CameraControls>& Controls() const { return controls_; }
    ControlWriter* Writer() const { return writer_; }
    void ClosePropertyControls();

signals:
    void DeviceArrived();
    void DeviceNodesChanged();
    void DeviceRemoveComplete();
    void PreviewLost(const QString& reason);
    void StillButtonPressed();
    void MessageBoxRequested(const QString& textKey, const QString& captionKey);
    void RecordingFailed(const QString& reason);
    void RecordingMessage(const QString& textKey, const QString& fileName, const QString& detail);
    void GraphStateChanged();
    void PropertyRefused(int property);
    void ExposureModeChanged(bool manual);
    // For the widget: the picture stopped (no frame to show), a graph runs
    // (rebuilt: by StartGraph after a rebuild), the picture size changed at
    // a rebuild.
    void PreviewStopped();
    void GraphStarted(bool rebuilt);
    void PictureSizeChanged();
    // The player's transport items that apply now; the position moved; a
    // still picture to show over the video (null: keep the one shown).
    void PlayerMenuChanged(bool play, bool pause, bool stop);
    void PlayerMoved();
    void PlayerStill(const QImage& picture);
    // A property's bar should show value within range.
    void PropertyShown(int property, const mivo::PropertyRange& range, int value);
    // The camera's controls changed (for an open Video Source dialog); the
    // controls handle is closing.
    void ControlChanged(const mivo::ControlChange& change);
    void ControlsClosing();

private:
    // Starts the live graph and marks the preview as running; rebuilt when
    // the graph was built anew (GraphStarted).
    bool StartEngine(bool rebuilt);
    MeasureContext ownMeasure_;
    MeasureContext* measure_ = &ownMeasure_;
    void OnDeviceRemoved(const CaptureDevice& device);
    void OnStreamFailed(const QString& reason);
    void OnSnapshotButton();
    void OnSnapshotButtonUnreadable();
    void OnRecordingFailed(const QString& reason);
    void OnDiskNearlyFull(const QString& fileName);
    // Repairs or removes the file of the recording that just ended and tells
    // what became of it; `why` is the failure, empty after a clean stop.
    void SettleRecording(const QString& why, bool failed);
    void EndRecordingState();
    void CueFirstFrame();
    void ProbeCompressorsSoon();
    double FormatFramesPerSecond() const;
    double ExpectedRecordingRate_bytes() const;
    void OpenPropertyControls();
    void WriteProperty(const QList<ControlWrite>& writes);
    void ShowProperty(int property, const PropertyRange& range, int value);
    void OnPropertyWritten(unsigned id, bool ok);
    void OnControlChanged(const ControlChange& change);
    PropertyRange* RangeOfControl(unsigned id, int* property);
    int PropertyOfControl(unsigned id) const;

    std::unique_ptr<CameraEngine> engine_;
    RecordingRequest request_;  // the armed recording
    DiskSpaceWatch* diskWatch_ = nullptr;
    std::unique_ptr<CompressorProbes> compressorProbes_;
    std::unique_ptr<AviFrameReader> frameReader_;
    bool playAfterDrag_ = false;
    std::shared_ptr<CameraControls> controls_;
    ControlWriter* writer_ = nullptr;
    std::map<int, PropertyRange> ranges_;  // by property number, once set up
    QImage heldFrame_;
    mutable QImage streamImage_;
    mutable std::uint64_t streamImageFrame_ = 0;
};

}  // namespace mivo
