#pragma once
// The camera component: finds the microscope cameras, shows the live picture
// of the chosen one and carries the picture layers (still, ruler, measure)
// and the overlay bitmap. It reaches GStreamer only through CameraEngine.
// Everything here runs on the user-interface thread.
#include "CameraEngine.h"
#include "DeviceList.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <utility>

namespace mivo {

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
    bool CheckVMR_Functuon() const { return true; }
    void DeleteTSysDevEnum();
    void SetTFilterGraphToFalse();

    // ---- Device search ----------------------------------------------------
    // Searches the devices; true when an accepted camera is present. The
    // tables below then describe the result.
    bool SearchDevice();
    // Same as SearchDevice (the main window's entry point).
    bool ReSerachDevice();
    // Friendly names and MatchedDevices of the last search.
    void GetDeviceIndexName(std::array<QString, kMaxDevices>& names, std::array<int, kMaxDevices>& indices) const;
    // Captions of the Devices submenu, "<name> # <index>", for the accepted
    // devices in index order, with their device indices.
    QList<std::pair<QString, int>> DeviceMenuItems() const;
    void SetDeviceIndex(int index) { Tables.SelectedDevice = index; }
    int GetIndexDevice() const { return Tables.SelectedDevice; }
    bool GetHasDevice() const { return Tables.HasDevice; }
    const DeviceTables& Devices() const { return Tables; }
    const QList<IdPair>& IdPairs() const { return IdPairList; }
    // Replaces the accepted pairs (entry 0 stays the camera's own pair when
    // the list is empty); at most kMaxIdPairs are kept.
    void SetIdPairs(const QList<IdPair>& pairs);

    // ---- Live preview -----------------------------------------------------
    bool DeviceConnect();
    void DeviceDisConnect();
    bool StopPreview();
    bool BuildPreviewGraph();
    bool StartPreview();
    bool StopGraph();
    bool BuilderGraph();
    bool StartGraph();
    bool GetResolution();
    void ResizeVideoWindow(int width, int height);
    // 0 mirrored, 1 turned by 180 degrees, 2 upside down, 3 as delivered;
    // other values change nothing and return false.
    bool SetFlipMode(int mode);
    bool VMR9RepaintVideoAtWindowless();
    bool CheckFilterGraphIsPlay();
    // Freezes the picture: the last shown frame, or a .BMP/.JPG file.
    bool FilterGraph_Pause(bool fromFile, const QString& fileName);
    bool FilterGraph_Play();
    // 1 stopped, 2 paused, 3 running, 0 otherwise.
    int GetFilterGraphState() const;
    // The formats the connected camera offers and choosing one (the format
    // dialog's work): stops, applies, rebuilds and restarts the graph.
    QList<VideoFormat> GetVideoFormats() const;
    bool ApplyVideoFormat(const VideoFormat& format);
    // The Video Format dialog (only while connected): stops the graph, lets
    // the user choose a format, rebuilds and restarts with the chosen (or, on
    // Cancel, the old) format. True when the picture runs again.
    bool VideoFormatDlg();

    // ---- Measurement and player hooks ---------------------------------------
    void ClearData();  // measurement data (kept by the measurement subsystem)
    bool ClosePlayer();
    void EntryMeasurementMode();
    void ExitMeasurementMode();

    // ---- Overlay ------------------------------------------------------------
    // Lays the bitmap over the picture, stretched, white transparent, at the
    // given opacity (0..1).
    void SetOverlay(const QImage& bitmap, float opacity);
    void VMRBitmap_Clear();

    // ---- Picture ------------------------------------------------------------
    // The last frame shown (the renderer's image); null when none.
    QImage GetStreamImage() const;
    TVideoWindow* VideoWindow = nullptr;
    TStretchImage* StillImage = nullptr;
    TStretchImage* RulerImage = nullptr;
    TStretchImage* MeasureImage = nullptr;
    CameraEngine& Engine() { return *engine_; }

    // ---- Members ------------------------------------------------------------
    QWidget* OwnerWindow = nullptr;
    DeviceTables Tables;
    QList<IdPair> IdPairList;
    bool GraphConnected = false;
    bool RecordingOrPlaying = false;
    bool LiveView = true;
    bool PlayerAtEnd = false;
    bool CompressorActive = false;
    bool VmrMode = false;
    int CompressorIndex = 0;
    QString PlayerFileName;
    int JpegQuality = 90;
    float OverlayAlpha = 0.0f;
    QImage MeasureBackground;
    int FlipMode = 3;
    int GraphKind = 0;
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
    // The connected camera's snapshot button was pressed.
    void StillButtonPressed();
    // A message box the main window should show (text and caption keys of the
    // language file), e.g. "CannotStartVideo_MsgBox", "AttentionTitle_MsgBox".
    void MessageBoxRequested(const QString& textKey, const QString& captionKey);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFrameArrived();
    void OnDeviceRemoved(const CaptureDevice& device);
    void OnStreamFailed(const QString& reason);
    void LayoutLayers();

    std::unique_ptr<CameraEngine> engine_;
    bool alignedToParent_ = false;
};

}  // namespace mivo
