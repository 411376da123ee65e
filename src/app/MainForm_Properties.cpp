// The video control tool bar's image properties: brightness, contrast and
// exposure, each a check button with a track bar, over the camera
// component's property operations.
#include <QSlider>
#include <QToolButton>

#include "CameraProperties.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "VideoCameraDS.h"

namespace mivo {
namespace {

// Pairs a camera property constant with the object names of the check button and the track bar
// that control it.
struct PropertyControls {
    int property;
    const char* button;
    const char* bar;
};
// The order here (brightness, contrast, exposure) is used by position: SetUpVideoProperties lines
// it up with its offered[] array and ConnectPropertyHandlers with its clicks[] and changes[]
// arrays, so a new entry needs a matching place in all three.
constexpr PropertyControls kProperties[] = {
    {kPropertyBrightness, "VideoCtrlTB_Brightness", "VideoCtrlTB_BrightnessTKB"},
    {kPropertyContrast, "VideoCtrlTB_Contrast", "VideoCtrlTB_ContrastTKB"},
    {kPropertyExposure, "VideoCtrlTB_Exposure", "VideoCtrlTB_ExposureTKB"},
};

}  // namespace

// Looks the name up in ToolControls, which AddToolBarItem fills with every item that is not a tool
// button, and casts it; an absent name or a widget that is not a QSlider gives null.
QSlider* TMainForm::TrackBar(const QString& name) const {
    return qobject_cast<QSlider*>(ToolControls.value(name));
}

void TMainForm::SetUpVideoProperties() {
    // With the camera's settings remembered, entering the mode shows the
    // values in force instead of the camera's defaults.
    const bool keep = DefaultData.RememberCameras && State.CameraConnected && cameraPropertiesSetUp_;
    // Read before the calls below hand the track bars to the camera component, so that
    // ApplyCameraProperties at the end restores what was in force; when keep is false the empty
    // record is never applied.
    const CameraSettingsRecord current = keep ? CurrentCameraSettings() : CameraSettingsRecord{};
    QSlider* brightness = TrackBar(QStringLiteral("VideoCtrlTB_BrightnessTKB"));
    QSlider* contrast = TrackBar(QStringLiteral("VideoCtrlTB_ContrastTKB"));
    QSlider* exposure = TrackBar(QStringLiteral("VideoCtrlTB_ExposureTKB"));
    // Entry i belongs to kProperties[i]; each call's result decides whether that property's button
    // can be used. Exposure alone goes through the camera control operation, with the automatic
    // mode flag.
    const bool offered[] = {
        VideoCameraDS1->VideoProcAmp_Com(brightness, kPropertyBrightness, 0),
        VideoCameraDS1->VideoProcAmp_Com(contrast, kPropertyContrast, 0),
        VideoCameraDS1->CameraControl_Com(exposure, kPropertyExposure, kModeFlagAutomatic, 0),
    };
    for (int i = 0; i < 3; ++i) {
        QToolButton* button = ToolButton(QLatin1String(kProperties[i].button));
        button->setEnabled(offered[i]);
        // A property that is not offered is also unchecked, so a disabled button never shows as
        // down.
        if (!offered[i]) button->setChecked(false);
    }
    // Exposure is automatic now: its button must say so.
    ToolButton(QStringLiteral("VideoCtrlTB_Exposure"))->setChecked(false);
    if (keep) ApplyCameraProperties(current);
    else cameraPropertiesSetUp_ = State.CameraConnected;
    RequestActionUpdate();
}

// Disables and unchecks every button whose property matches; a property not in kProperties changes
// no button but still requests an action update. The camera component's PropertyRefused signal and
// a failed switch to manual exposure both end here.
void TMainForm::WithdrawVideoProperty(int property) {
    for (const PropertyControls& p : kProperties) {
        if (p.property != property) continue;
        QToolButton* button = ToolButton(QLatin1String(p.button));
        button->setChecked(false);
        button->setEnabled(false);
    }
    RequestActionUpdate();
}

// Makes the same call SetUpVideoProperties makes for brightness, with final argument 0.
void TMainForm::VideoCtrlTB_BrightnessClick() {
    VideoCameraDS1->VideoProcAmp_Com(TrackBar(QStringLiteral("VideoCtrlTB_BrightnessTKB")), kPropertyBrightness, 0);
    RequestActionUpdate();
}

void TMainForm::VideoCtrlTB_ContrastClick() {
    VideoCameraDS1->VideoProcAmp_Com(TrackBar(QStringLiteral("VideoCtrlTB_ContrastTKB")), kPropertyContrast, 0);
    RequestActionUpdate();
}

void TMainForm::VideoCtrlTB_ExposureClick() {
    QSlider* bar = TrackBar(QStringLiteral("VideoCtrlTB_ExposureTKB"));
    if (ToolButton(QStringLiteral("VideoCtrlTB_Exposure"))->isChecked()) {
        // Manual at the default time; a camera that cannot be read is no
        // longer offered.
        if (!VideoCameraDS1->CameraControl_Com(bar, kPropertyExposure, kModeFlagManual, 0))
            WithdrawVideoProperty(kPropertyExposure);
    } else {
        // Unchecking passes mode 0 and final argument 2; unlike the checked branch, the result is
        // not looked at and the button stays enabled.
        VideoCameraDS1->CameraControl_Com(bar, kPropertyExposure, 0, 2);
    }
    RequestActionUpdate();
}

// Runs on every valueChanged, which Qt emits for values set in code as well as by the user, and
// passes final argument 1.
void TMainForm::VideoCtrlTB_BrightnessTKBChange() {
    VideoCameraDS1->VideoProcAmp_Com(TrackBar(QStringLiteral("VideoCtrlTB_BrightnessTKB")), kPropertyBrightness, 1);
}

void TMainForm::VideoCtrlTB_ContrastTKBChange() {
    VideoCameraDS1->VideoProcAmp_Com(TrackBar(QStringLiteral("VideoCtrlTB_ContrastTKB")), kPropertyContrast, 1);
}

void TMainForm::VideoCtrlTB_ExposureTKBChange() {
    VideoCameraDS1->CameraControl_Com(TrackBar(QStringLiteral("VideoCtrlTB_ExposureTKB")), kPropertyExposure, 0, 1);
}

// Must run after BuildToolBars: the buttons and bars are found by name, and a name not yet built
// gives a null sender and no connection.
void TMainForm::ConnectPropertyHandlers() {
    using Handler = void (TMainForm::*)();
    const Handler clicks[] = {&TMainForm::VideoCtrlTB_BrightnessClick, &TMainForm::VideoCtrlTB_ContrastClick,
                              &TMainForm::VideoCtrlTB_ExposureClick};
    const Handler changes[] = {&TMainForm::VideoCtrlTB_BrightnessTKBChange, &TMainForm::VideoCtrlTB_ContrastTKBChange,
                               &TMainForm::VideoCtrlTB_ExposureTKBChange};
    // Index i joins the controls of kProperties[i] with clicks[i] and changes[i].
    for (int i = 0; i < 3; ++i) {
        connect(ToolButton(QLatin1String(kProperties[i].button)), &QToolButton::clicked, this, clicks[i]);
        connect(TrackBar(QLatin1String(kProperties[i].bar)), &QSlider::valueChanged, this, changes[i]);
    }
    connect(VideoCameraDS1, &TVideoCameraDS::PropertyRefused, this, &TMainForm::WithdrawVideoProperty);
    // The button shows the camera's mode; following it writes nothing.
    connect(VideoCameraDS1, &TVideoCameraDS::ExposureModeChanged, this, [this](bool manual) {
        QToolButton* button = ToolButton(QStringLiteral("VideoCtrlTB_Exposure"));
        // Only an enabled button follows the camera's mode, so a withdrawn exposure button stays
        // unchecked.
        if (button->isEnabled()) button->setChecked(manual);
        RequestActionUpdate();
    });
}

}  // namespace mivo
