// Settings kept per camera: taken when a camera is disconnected (by the
// button, an unplug or the end of the program), put back when the same
// camera connects again.
#include "CameraProperties.h"
#include "MainForm.h"
#include "VideoCameraDS.h"
#include "WindowLayout.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <cstdio>

namespace mivo {

namespace {
// Keeping and restoring use this same file, and each loads it fresh before use.
QString StoreFile(const UserFolders& folders) { return folders.UserDataFolder + kCameraSettingsFileName; }

// The live picture's orientation buttons by FlipMode.
const char* FlipButton(int mode) {
    // Modes 0 to 2 each have their own button; 3 and any value outside 0..3 check the RightOthers
    // button.
    switch (mode) {
    case 0: return "VideoCtrlTB_LeftSelf";
    case 1: return "VideoCtrlTB_LeftOthers";
    case 2: return "VideoCtrlTB_RightSelf";
    default: return "VideoCtrlTB_RightOthers";
    }
}
}  // namespace

// When the camera reports no format, the format fields keep the record's defaults;
// KeepCameraSettings treats a zero Width as "no format" and keeps the stored one instead.
CameraSettingsRecord TMainForm::CurrentCameraSettings() const {
    CameraSettingsRecord r;
    if (const auto format = VideoCameraDS1->CurrentVideoFormat()) {
        r.Width = format->width;
        r.Height = format->height;
        r.MediaType = format->mediaType;
        r.PixelFormat = format->pixelFormat;
        r.FpsNum = format->fps_num;
        r.FpsDen = format->fps_den;
    }
    r.Flip = VideoCameraDS1->Session().FlipMode;
    r.ScaleSet = Measure().scale.ScaleName;
    // The flag is cleared on each connection and set by ApplyCameraProperties; until then only
    // format, flip and scale are returned, and the bars are not read.
    if (!cameraPropertiesSetUp_) return r;
    const struct {
        int property;
        const char* button;
        const char* bar;
    } amplifier[] = {{kPropertyBrightness, "VideoCtrlTB_Brightness", "VideoCtrlTB_BrightnessTKB"},
                     {kPropertyContrast, "VideoCtrlTB_Contrast", "VideoCtrlTB_ContrastTKB"}};
    // A disabled button leaves its property out of Properties, so ApplyCameraProperties skips it
    // when restoring.
    for (const auto& p : amplifier)
        if (ToolButton(QLatin1String(p.button))->isEnabled()) r.Properties.insert(p.property, TrackBar(QLatin1String(p.bar))->value());
    // Automatic exposure is the camera's own: only a manual time is kept.
    if (ToolButton(QStringLiteral("VideoCtrlTB_Exposure"))->isChecked()) {
        r.ExposureManual = true;
        r.Properties.insert(kPropertyExposure, TrackBar(QStringLiteral("VideoCtrlTB_ExposureTKB"))->value());
    }
    return r;
}

void TMainForm::KeepCameraSettings() {
    // The key is cleared first, so a second call after the same disconnection writes nothing. It
    // is cleared even when RememberCameras is off.
    if (ConnectedCameraKey.isEmpty()) return;
    const QString key = ConnectedCameraKey;
    ConnectedCameraKey.clear();
    if (!DefaultData.RememberCameras) return;
    const QString file = StoreFile(Folders);
    // Loading first keeps the other cameras' records, so Save writes them back together with this
    // one.
    CameraSettings.Load(file);
    CameraSettingsRecord now = CurrentCameraSettings();
    // A camera already gone may no longer say its format: the kept one stays.
    if (const auto before = CameraSettings.Find(key); before && now.Width == 0) {
        now.Width = before->Width;
        now.Height = before->Height;
        now.MediaType = before->MediaType;
        now.PixelFormat = before->PixelFormat;
        now.FpsNum = before->FpsNum;
        now.FpsDen = before->FpsDen;
    }
    // Put replaces any earlier record kept under this key.
    CameraSettings.Put(key, now);
    QString error;
    // Written at every disconnection, also while the program ends: told on
    // the terminal rather than in a box nobody may answer.
    if (!CameraSettings.Save(file, &error))
        std::fprintf(stderr, "Mivo: the camera's settings could not be kept: %s\n", qPrintable(error));
}

void TMainForm::ApplyCameraProperties(const CameraSettingsRecord& r) {
    const struct {
        int property;
        const char* bar;
    } amplifier[] = {{kPropertyBrightness, "VideoCtrlTB_BrightnessTKB"}, {kPropertyContrast, "VideoCtrlTB_ContrastTKB"}};
    for (const auto& p : amplifier) {
        if (!r.Properties.contains(p.property)) continue;
        QSlider* bar = TrackBar(QLatin1String(p.bar));
        // If the call with 0 fails, the property is skipped and its slider is left as it is. The
        // blocker stops setValue from emitting the slider's signal, so only the call with 1 acts
        // on the restored value.
        if (!VideoCameraDS1->VideoProcAmp_Com(bar, p.property, 0)) continue;
        const QSignalBlocker quiet(bar);
        bar->setValue(r.Properties.value(p.property));
        VideoCameraDS1->VideoProcAmp_Com(bar, p.property, 1);
    }
    // Exposure is restored only when it was kept as manual. The manual mode is set on the camera
    // first; the button and the slider follow only if that call succeeds.
    if (r.ExposureManual && r.Properties.contains(kPropertyExposure)) {
        QSlider* bar = TrackBar(QStringLiteral("VideoCtrlTB_ExposureTKB"));
        if (VideoCameraDS1->CameraControl_Com(bar, kPropertyExposure, kModeFlagManual, 0)) {
            ToolButton(QStringLiteral("VideoCtrlTB_Exposure"))->setChecked(true);
            const QSignalBlocker quiet(bar);
            bar->setValue(r.Properties.value(kPropertyExposure));
            VideoCameraDS1->CameraControl_Com(bar, kPropertyExposure, 0, 1);
        }
    }
    // The flag is set even when no property was applied, so later calls to CurrentCameraSettings
    // read the bars.
    cameraPropertiesSetUp_ = true;
}

void TMainForm::RestoreCameraSettings() {
    const int index = VideoCameraDS1->GetIndexDevice();
    const auto& paths = VideoCameraDS1->Session().Tables.DevicePathList;
    // An index outside DevicePathList gives an empty key. For example, index -1 gives an empty
    // key, so nothing is restored here and KeepCameraSettings later writes nothing.
    ConnectedCameraKey = index >= 0 && index < int(paths.size()) ? CameraSettingsKey(paths[index]) : QString();
    if (ConnectedCameraKey.isEmpty() || !DefaultData.RememberCameras) return;
    CameraSettings.Load(StoreFile(Folders));
    const auto kept = CameraSettings.Find(ConnectedCameraKey);
    if (!kept) return;
    // A zero Width means no format was kept, so the format step is skipped while flip, scale and
    // properties are still applied.
    if (kept->Width > 0) {
        const VideoFormat format{kept->MediaType, kept->PixelFormat, kept->Width, kept->Height, kept->FpsNum, kept->FpsDen};
        // The format is applied only if the camera lists it and it differs from the current one.
        // The window is resized only if that succeeds, the window mode is by resolution, and a
        // resize is pending.
        const auto now = VideoCameraDS1->CurrentVideoFormat();
        // Only a format the camera still offers (firmware may change).
        if (VideoCameraDS1->GetVideoFormats().contains(format) && !(now && *now == format) &&
            VideoCameraDS1->ApplyVideoFormat(format) && WindowModeIndex == kSizeByResolution &&
            Measure().ResizePending)
            NBy_ResolutionClick();
    }
    VideoCameraDS1->SetFlipMode(kept->Flip);
    FlipSetting = kept->Flip;
    ToolButton(QLatin1String(FlipButton(kept->Flip)))->setChecked(true);
    if (!kept->ScaleSet.isEmpty() && kept->ScaleSet != Measure().scale.ScaleName) {
        // A scale set whose name is no longer listed gives -1 and leaves the current scale.
        // DataSaveToTemp runs only after Apply succeeds.
        const int k = int(ScaleSets.Names().indexOf(kept->ScaleSet));
        if (k >= 0 && ScaleSets.Apply(k, Measure().scale)) VideoCameraDS1->DataSaveToTemp();
    }
    ApplyCameraProperties(*kept);
}

}  // namespace mivo
