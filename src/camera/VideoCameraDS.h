#pragma once
// The camera component: finds the microscope cameras, shows the live picture
// of the chosen one and carries the picture layers (still, ruler, measure)
// and the overlay bitmap. The engine, recording, player, image properties
// and the frames for pictures are its CameraSession's; the operations here
// of that kind call into it and add what the widget shows.
// Everything here runs on the user-interface thread.
#include "CameraDialogAnswers.h"
#include "CameraSession.h"
#include "MeasureContext.h"
#include "MeasureHistory.h"
#include "MeasureRender.h"
#include "ReferencePicture.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class QSlider;
class QTimer;

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace mivo {

class TVideoSourceDlg;
class TCompressorFilterDlg;
class TStretchImage;
class TVideoWindow;

class TVideoCameraDS : public QWidget {
    Q_OBJECT
public:
    // Uses the GStreamer engine.
    explicit TVideoCameraDS(QWidget* parent);
    // Uses the given engine (tests).
    TVideoCameraDS(QWidget* parent, std::unique_ptr<CameraEngine> engine);
    ~TVideoCameraDS() override;

    void Initial();
    void SetHandle(QWidget* mainWindow) { OwnerWindow = mainWindow; }
    // The overlay is mixed by our own video widget, so it always can be.
    bool CanMixOverlay() const { return true; }
    void DeleteTSysDevEnum();
    void SetTFilterGraphToFalse();

    // ---- Device search ----------------------------------------------------
    // Searches the devices; true when an accepted camera is present. The
    // tables below then describe the result.
    bool SearchDevice() { return session_->SearchDevice(); }
    // Same as SearchDevice (the main window's entry point).
    bool SearchDevicesAgain() { return SearchDevice(); }
    // Friendly names and MatchedDevices of the last search.
    void GetDeviceIndexName(std::array<QString, kMaxDevices>& names, std::array<int, kMaxDevices>& indices) const;
    // Captions of the Devices submenu (see CameraSession::DeviceMenuItems).
    QList<std::pair<QString, int>> DeviceMenuItems() const { return session_->DeviceMenuItems(); }
    void SetDeviceIndex(int index) { session_->Tables.SelectedDevice = index; }
    int GetIndexDevice() const { return session_->Tables.SelectedDevice; }
    bool GetHasDevice() const { return session_->Tables.HasDevice; }
    const DeviceTables& Devices() const { return session_->Tables; }
    const QList<IdPair>& IdPairs() const { return session_->IdPairList; }
    void SetIdPairs(const QList<IdPair>& pairs) { session_->SetIdPairs(pairs); }

    // ---- Live preview -----------------------------------------------------
    bool DeviceConnect();
    void DeviceDisConnect();
    bool StopPreview() { return session_->StopPreview(); }
    bool BuildPreviewGraph() { return session_->BuildPreviewGraph(); }
    bool StartPreview() { return session_->StartPreview(); }
    bool StopGraph() { return session_->StopGraph(); }
    bool BuilderGraph() { return session_->BuilderGraph(); }
    bool StartGraph() { return session_->StartGraph(); }
    bool GetResolution() { return session_->GetResolution(); }
    void ResizeVideoWindow(int width, int height);
    // 0 mirrored, 1 turned by 180 degrees, 2 upside down, 3 as delivered;
    // other values change nothing and return false.
    bool SetFlipMode(int mode);
    bool VMR9RepaintVideoAtWindowless();
    bool CheckFilterGraphIsPlay() { return session_->ResumeGraph(); }
    // Freezes the picture: the last shown frame, or a .BMP/.JPG file.
    bool FilterGraph_Pause(bool fromFile, const QString& fileName);
    bool FilterGraph_Play();
    // 1 stopped, 2 paused, 3 running, 0 otherwise.
    int GetFilterGraphState() const { return session_->GetFilterGraphState(); }
    // The formats the connected camera offers and choosing one (the format
    // dialog's work): stops, applies, rebuilds and restarts the graph.
    QList<VideoFormat> GetVideoFormats() const { return session_->GetVideoFormats(); }
    bool ApplyVideoFormat(const VideoFormat& format) { return session_->ApplyVideoFormat(format); }
    // The format the source delivers now; none without a source.
    std::optional<VideoFormat> CurrentVideoFormat() const { return session_->CurrentVideoFormat(); }
    // The Video Format dialog (only while connected): stops the graph, lets
    // the user choose a format, rebuilds and restarts with the chosen (or, on
    // Cancel, the old) format. True when the picture runs again.
    bool VideoFormatDlg();
    // The Video Source dialog (only while connected): every control of the
    // camera, written at once. False when not connected or the camera has
    // no controls.
    bool VideoSourceDlg();

    // ---- Image properties (VideoCameraDS_Properties.cpp) ---------------------
    // Over the connection's one controls handle; writes go to its writer
    // thread and never wait. A bar is set up with the property's own range
    // (step as single step), its position on minimum + k * step, with its
    // signals blocked, so setting it up writes nothing by itself; after the
    // last write of a property its bar shows the value the camera kept.
    // The amplifier: property kPropertyBrightness or kPropertyContrast.
    // Action 0 sets the bar up at the default and writes the default (false
    // when the camera lacks the control or there is no connection); 1
    // writes the bar's position; 2 puts the bar at the default and writes
    // it. 1 and 2 write nothing before a set-up. Other actions: false.
    bool VideoProcAmp_Com(QSlider* bar, int property, int action);
    // The camera control: property kPropertyExposure. Action 0 sets the bar
    // up at the default; mode kModeFlagAutomatic writes automatic (when
    // offered), kModeFlagManual writes manual and the default time (false
    // when the camera has no exposure time or it cannot be read); 1 writes
    // manual and the bar's position; 2 puts the bar at the default and
    // writes automatic (when offered). mode is read by action 0 only.
    bool CameraControl_Com(QSlider* bar, int property, int mode, int action);

    // ---- Recording ------------------------------------------------------------
    // Recording rebuilds the live graph with a branch into an AVI file; the
    // live picture and snapshots go on. CompressorIndex 0 writes the camera's
    // frames as delivered (raw frames, or the JPEG frames of an MJPEG camera);
    // n >= 1 encodes them with entry n - 1 of VideoCompressors().
    void SetCompressorIndex(int index) { session_->CompressorIndex = index; }
    // Starts recording into fileName (only while connected). With a
    // compressor that has settings, its configuration dialog is shown first,
    // before the preview stops; Cancel there starts nothing and sets the
    // session's RecordingCancelled (the main window then says nothing). False when not
    // connected, cancelled, a recording is being prepared, the file cannot
    // be written, the compressor is missing or the graph does not run; the
    // live preview then runs again (when it can) and the main window reports
    // "CannotRecordVideo_MsgBox". The session's LastRecordingError tells why.
    bool VideoCaptureAvi(const QString& fileName);
    // Ends a recording: the file is completed (index written) and the live
    // preview rebuilt. False when not connected, the preview does not run
    // again or the file could not be finished (RecordingMessage then says
    // what became of it: repaired, or not). While connected without a
    // recording it just rebuilds the preview.
    bool VideoCaptureAviStop();
    // The steps of VideoCaptureAvi: prepare (stop the preview, pick the
    // compressor, arm), name the output (false when the file cannot be
    // created), run; FailCapture goes back to the preview (true when it runs).
    bool StopCapture() { return session_->StopCapture(); }
    bool BuildCaptureGraph(const QString& fileName) { return session_->BuildCaptureGraph(fileName); }
    bool StartCapture() { return session_->StartCapture(); }
    bool FailCapture() { return session_->FailCapture(); }
    // UseCompressor from CompressorIndex; returns it.
    bool FindCompressFilters() { return session_->FindCompressFilters(); }
    // A recording runs now.
    bool IsRecording() const { return session_->IsRecording(); }
    // Setting > Video Compress: the compressor dialog, then SetCompressorIndex
    // with the number in force (unchanged on Cancel). True when it changed.
    bool VideoCompressDlg();
    // The compressor's configuration dialog with the settings a user changes
    // (also shown by VideoCaptureAvi); false on Cancel, true after OK or
    // when the compressor has nothing to configure.
    bool CompressorConfigDlg(const VideoCompressor& compressor);

    // ---- Player ------------------------------------------------------------
    // Plays an AVI file in the video widget (the live graph is stopped
    // first). False when a player is open or the file cannot be played (no
    // picture in it, not an AVI, damaged); the player is then closed and the
    // live picture back when a camera is connected.
    bool OpenPlayer(const QString& fileName);
    // Closes the player; false when none was open. Otherwise goes back to
    // the live preview when connected and returns whether it runs.
    bool ClosePlayer();
    // Transport (only while the player is open, else false). VideoStop goes
    // back to the first frame and shows frame 8 of the file over it.
    bool VideoPlay();
    bool VideoPause();
    bool VideoStop();
    // Toggles repeating at the end of the file (the RePlay item's check).
    bool ReVideoPlay();
    // The end of the file: again from the start when repeating, else stop.
    void FilterGraphGraphComplete() { session_->FilterGraphGraphComplete(); }
    bool GetPlayerEndState() const { return session_->PlayerAtEnd; }
    // The position bar along the bottom while the player is open
    // (milliseconds; dragging it seeks).
    QSlider* PlayerTrackBar = nullptr;

    // ---- Measurement hooks ----------------------------------------------------
    // This component's measurement: its scale set, shape, labels and picture
    // size. The owner reads and sets it through here; no other component
    // shares it.
    MeasureContext& Measure() { return measure_; }
    const MeasureContext& Measure() const { return measure_; }
    // Clears the measurement: the points of the current shape and a
    // half-built shape are dropped, the overlay is cleared, the shape layer
    // emptied (and MeasureBackground in overlap mode) and the rulers drawn
    // again.
    void ClearData();
    void EntryMeasurementMode();
    void ExitMeasurementMode();
    // Rebuilds one measurement layer (VideoCameraDS_Measure.cpp): 0 the
    // shape layer from MeasureBackground in overlap mode (else empty), 1 the
    // shape layer empty and copied into MeasureBackground, 2 the ruler layer
    // drawn with the active scale set (handed to the overlay while the live
    // picture runs), 3 the shape layer handed to the overlay, 4 the shape
    // layer empty, 5 the ruler layer empty. Clears PictureSaved.
    void StartDrawScale(int mode);
    // A layer's picture: a copy of MeasureBackground when keep is set, else
    // an empty (white) one of the drawing surface's size.
    void ResetImage(TStretchImage* layer, bool keep);
    // The drawing surface: the client size when narrower than the picture,
    // else the picture's size.
    QSize DrawingSurfaceSize() const;
    // Millimetres per pixel of the screen this component is on, into the
    // active scale set; run on every connection.
    void CalculateScreenSize();
    bool OverlapMode = false;
    // Asked by StartGraph after the picture size changed: the rulers are
    // redrawn only while the owner shows its measurement tool bar.
    std::function<bool()> RulerToolBarVisible;
    // The screen text of the magnification label drawn last ("" before the
    // first); MagnificationShown tells each new one.
    QString MagnificationText;
    // The cursor over the picture (the video window and the layers on it).
    void SetCursor(Qt::CursorShape cursor);

    // ---- Measuring with the mouse (VideoCameraDS_Mouse.cpp) ----------------------
    // The mouse over the video window or a layer, at a component position.
    // Points are kept in picture pixels; see MeasureClicks.h.
    void dsVideoWindowMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPointF& at);
    void dsVideoWindowMouseMove(Qt::KeyboardModifiers shift, const QPointF& at);
    void dsVideoWindowMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPointF& at);
    // The video window's tool tips on or off.
    void dsShowHintSet(bool on);
    bool ShowHint = true;
    // The right button paused the picture during calibration.
    bool CalibrationPaused = false;
    // The calibration line's fixed axis: 0 none, 1 horizontal, 2 vertical.
    int CalibrationAxis = 0;
    // The finished shapes of the overlap mode; the last shape otherwise.
    MeasureHistory History;
    std::optional<dsRedoUndoList> LoneShape;
    ShapeStamp LoneStamp;
    // The shapes shown (the history up to its current node, or the last
    // shape) and where and when each was measured: the results table's rows.
    std::span<const dsRedoUndoList> ShownShapes() const;
    std::span<const ShapeStamp> ShownStamps() const;
    // The shown shape drawn highlighted on the layer (-1: none); the saved
    // and copied pictures never show it.
    void HighlightShape(int index);
    int HighlightedShape = -1;
    // The picture measured now: a loaded file's name and the scale it
    // records (none for the live picture and a frozen frame).
    void TakePictureScale(const QString& file);
    bool CanUndo() const { return OverlapMode && measure_.clickCount == 0 && History.CanUndo(); }
    bool CanRedo() const { return OverlapMode && measure_.clickCount == 0 && History.CanRedo(); }
    void UndoList();
    void RedoList();
    // Draws the rulers and every shown shape afresh on the shape layer (and
    // MeasureBackground) at the surface's size, and shows it.
    void DrawUndoRedo();
    // While calibrating: the line's length into DrawData, the owner told,
    // the rulers under the rubber band drawn with the spans it gives.
    void CalibrationLineDrawn();
    // The window size changed: the shapes are drawn again at the new size.
    void ChangeWindows();
    // The tool state after the last finished shape, and putting it back.
    void DataSaveToTemp();
    void DataFormTempRead();
    DrawData DrawDataBackup;
    MeasureInfo MeasureInfoBackup;
    // The measured picture at the picture's full size: the frame as shown
    // (or the frozen picture) with the rulers and the shown shapes, labelled
    // as on screen. Null when there is no picture to grab. The tool state is
    // not touched.
    QImage SaveDrawImage();
    // Asked before a mouse step: whether measuring is on (the owner shows its
    // measurement tool bar). Unset: always.
    std::function<bool()> MeasuringActive;

    // ---- Overlay ------------------------------------------------------------
    // Lays the bitmap over the picture, stretched, white transparent, at the
    // given opacity (0..1). OverlayAlpha is not changed.
    void SetOverlay(const QImage& bitmap, float opacity);
    // The live marks and the reference comparison (VideoCameraDS_Overlay.cpp).
    // Marks are drawn in OverlayLineColor into one bitmap of the panel's size
    // (white is its key) and applied over the whole video after each mark.
    // lineType chooses the pen (LineTypePen). The overlay is not turned by
    // FlipMode.
    void VMRBitmap_Init();
    void VMRBitmap_Cross(int halfLength, int lineType);
    void VMRBitmap_Area(int halfSide, int lineType);
    void VMRBitmap_Rectangle(int unit, int lineType, int aspect);
    void VMRBitmap_Circle(int diameter, int lineType, int extra);
    // Stores alpha in OverlayAlpha and shows the current overlay with it.
    void VMRBitmap_Transparent(float alpha);
    // A fully transparent overlay of the panel's size.
    void VMRBitmap_Clear();
    // Lays the reference file over the video in `layout` (0 whole, at
    // OverlayAlpha; 1..4 split at SideRatio, opaque; see LiveVideoRect),
    // keyed by KnockoutColor and stretched to the video. Layout 0 stores the
    // reference's size in ReferenceWidth and ReferenceHeight. False with a
    // text naming the file when it cannot be used; the overlay then stays.
    bool VMRBitmap_LoadAssignImage(const QString& fileName, int layout, QString* error = nullptr);
    unsigned OverlayLineColor = 0x0000FF;  // 0x00BBGGRR; never pure white
    unsigned KnockoutColor = 0xFFFFFF;     // the reference's transparent colour
    int SideRatio = 0;                     // split, in reference pixels
    int ReferenceWidth = 0;
    int ReferenceHeight = 0;
    // The reference file last loaded, decoded once per file version.
    ReferencePicture Reference;

    // ---- Picture ------------------------------------------------------------
    // The renderer's current image: the camera's newest full-size frame as
    // 24-bit BGR, as delivered (not turned); null when no frame runs. The
    // conversion is done once per new frame, however often this is asked.
    QImage GetStreamImage() const { return session_->GetStreamImage(); }
    // The same into target; target keeps its content when there is no image.
    // Always true.
    bool GetStreamImage(QImage& target) const;
    // Fills bitmap with the current picture as 24-bit BGR, turned by FlipMode
    // as the picture is shown. While recording or playing, and for combine 1,
    // the renderer answers; otherwise only with a running preview. Combine 1 is the
    // picture as shown: the overlay (marks, reference) mixed over it at its
    // key and opacity. layout is not used.
    // False when there is no picture (bitmap unchanged).
    bool VideoSnapShot(QImage& bitmap, int combine = 0, int layout = 0);
    // A grabbed frame as the video widget shows it: turned by FlipMode.
    QImage ShownPicture(const QImage& frame) const { return session_->ShownPicture(frame); }
    // Snapshots can be taken now (a graph was built).
    bool GetCanSnapShot() const { return session_->GraphBuilt; }
    // JpegQuality, clamped to 1..100.
    void SetCompressionQ(int quality);
    // The picture files of the snapshots (24-bit BMP; baseline JPEG at
    // JpegQuality). False with a text naming the file when writing failed.
    bool SaveBmpFile(const QString& fileName, const QImage& bitmap, QString* error = nullptr) const;
    bool SaveJpgFile(const QString& fileName, const QImage& bitmap, QString* error = nullptr) const;
    TVideoWindow* VideoWindow = nullptr;
    // The player's popup menu: PopupVideoPlay, PopupVideoPause,
    // PopupVideoStop, PopupVideoRePlay, the separator PopupVideoDash1 and
    // PopupVideoExit, in that order, tags 0..5 as their data. Captions are
    // the language file's; the player connects their functions.
    QMenu* PlayerMenu = nullptr;
    TStretchImage* StillImage = nullptr;
    TStretchImage* RulerImage = nullptr;
    TStretchImage* MeasureImage = nullptr;
    CameraEngine& Engine() { return session_->Engine(); }
    const CameraEngine& Engine() const { return session_->Engine(); }
    // The engine side of this component.
    CameraSession& Session() { return *session_; }
    const CameraSession& Session() const { return *session_; }

    // ---- Members ------------------------------------------------------------
    QWidget* OwnerWindow = nullptr;
    // What this component's dialogs answer in place of a person (empty: they ask).
    CameraDialogAnswers Answers;
    int JpegQuality = 90;
    float OverlayAlpha = 0.0f;  // the comparison's opacity; only VMRBitmap_Transparent writes it
    QImage VmrBitmap;           // the marks' overlay bitmap (Format_RGB32, white where empty)
    QImage MeasureBackground;
    bool Frozen = false;  // a frozen or loaded picture is shown

signals:
    // The three device events: a device arrived, the set of devices changed,
    // a device was removed. Added: DeviceArrived, DeviceNodesChanged.
    // Removed: DeviceNodesChanged, DeviceRemoveComplete.
    void DeviceArrived();
    void DeviceNodesChanged();
    void DeviceRemoveComplete();
    // The running live picture stopped by itself (device lost, stream error).
    void PreviewLost(const QString& reason);
    // The connected camera's snapshot button was pressed while the live
    // picture runs and no still was pending: StillButtonPicture holds the
    // picture and the session's StillPending is set; the main window saves the
    // picture on its gallery timer and clears StillPending. Presses while
    // StillPending is set, or while the player is open, are ignored. A press
    // whose picture could not be taken asks for "CannotSnapShot_MsgBox"
    // instead and leaves nothing pending, so the next press tries again.
    void StillButtonPressed();
    // A message box the main window should show (text and caption keys of the
    // language file), e.g. "CannotStartVideo_MsgBox", "AttentionTitle_MsgBox".
    // "SnapshotButtonNoAccess_MsgBox" comes once, after the first connection
    // to a camera whose snapshot button this user may not read.
    void MessageBoxRequested(const QString& textKey, const QString& captionKey);
    // A running recording ended by itself (the file could not be written,
    // e.g. the disk is full; the camera was lost): what was written is a
    // complete file as far as it could be finished, and the recording state
    // is cleared. After a write failure the live preview runs again (or
    // PreviewLost follows); after losing the camera PreviewLost follows.
    void RecordingFailed(const QString& reason);
    // What the user should learn about a recording's file: a language text
    // key ("DiskNearlyFull_MsgBox", "RecordingBroken_MsgBox",
    // "RecordingNotFinished_MsgBox", "RecordingLost_MsgBox",
    // "RecordingNotRepaired_MsgBox") whose %1 is the file and %2 the detail.
    void RecordingMessage(const QString& textKey, const QString& fileName, const QString& detail);
    // The player menu's Exit: the main window leaves the player
    // (ExitMediaPlayer, which calls ClosePlayer).
    void PlayerExitRequested();
    // The graph changed by itself or through the player menu (end of file, a
    // failure, a device came or went, a transport item): the main window
    // refreshes its controls.
    void GraphStateChanged();
    // The camera refused a property's write (not because it is gone): the
    // main window stops offering the property.
    void PropertyRefused(int property);
    // Another program switched exposure between automatic and manual.
    void ExposureModeChanged(bool manual);
    // The rulers were drawn with a magnification label: its screen text
    // ("12.5X"), also the caption of the owner's magnification menu item.
    void MagnificationShown(const QString& text);
    // A shape was finished, undone or redone, or the measurement cleared.
    void MeasurementsChanged();
    // While calibrating, the line was drawn again: DrawData's
    // CalibrationPixels holds its new length.
    void CalibrationLineMoved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Measuring with the mouse (VideoCameraDS_Mouse.cpp).
    bool MouseFilter(QObject* watched, QEvent* event);
    LayerView MeasureView(bool saving) const;
    // The scale bar on the ruler layer, for the set in use on that picture.
    void DrawLayerScaleBar(QImage& layer, const RulerScaleControl& scale, const QSize& picture) const;
    // The shape layer handed on: to the overlay while the live picture runs.
    void PresentMeasureLayer(const QImage& layer);
    void OnFrameArrived();
    // Passes the session's signals on and shows what it tells.
    void FollowSession();
    // The session's graph runs: the picture turned as before, and new
    // rulers after a rebuild with a new picture size.
    void OnGraphStarted(bool rebuilt);
    void ShowPlayerStill(const QImage& picture);
    // Range, single step and position of a bar, without its signals.
    static void ShowOnBar(QSlider* bar, const PropertyRange& range, int value);
    void OnPropertyShown(int property, const PropertyRange& range, int value);
    void LayoutLayers();
    // Makes VmrBitmap the only holder of its pixels before a mark is drawn.
    void DrawMarksInPlace();
    // The player's menu items and tool bar state after a transport step.
    void SetPlayerMenu(bool play, bool pause, bool stop);
    void UpdateTrackBar();
    // The position bar: a drag pauses a playing file, seeks (exactly, as
    // paused seeks are) wherever the handle goes, and on release seeks to
    // where it was let go and plays on. Keys and clicks beside the handle
    // seek at once.
    void PlayerTrackBarPressed();
    void PlayerTrackBarChange(int position_ms);
    void PlayerTrackBarReleased();

    TCompressorFilterDlg* compressorDlg_ = nullptr;
    QTimer* trackTimer_ = nullptr;
    // The bars of the set-up properties, by property number; during a
    // property call, the bar it was given.
    std::map<int, QPointer<QSlider>> bars_;
    std::optional<QSlider*> callBar_;
    QPointer<TVideoSourceDlg> sourceDlg_;  // while the Video Source dialog shows

    CameraSession* session_ = nullptr;  // a child of this widget
    MeasureContext measure_;
    bool alignedToParent_ = false;
    bool measureBaseValid_ = false;  // MeasureBackground holds the rulers and the shown shapes
    // The live frame the last shape was finished on (turned as shown): a
    // measured picture saved or copied later shows the shapes on it, not on
    // a newer frame where the stage has moved. Null on a frozen picture.
    QImage measuredFrame_;
    void KeepMeasuredFrame();
    QImage rubberLayers_[2];         // the rubber band's layers, used in turn
    int rubberTurn_ = 0;
    bool stillIsShownFrame_ = false;  // StillImage holds a frame turned by FlipMode
    mutable QImage streamImage_;  // GetStreamImage's picture of frame streamImageFrame_
    mutable std::uint64_t streamImageFrame_ = 0;
};

}  // namespace mivo
