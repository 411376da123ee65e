// The monitor's physical size, which turns the shown picture's width into
// the magnification written beside the rulers.
#include "MainForm.h"
#include "MeasureRecords.h"
#include "VideoCameraDS.h"

#include <QScreen>

namespace mivo {

void TMainForm::EnumMonitorDevices() {
    Monitors = mivo::EnumMonitorDevices(MonitorFolder);
    DisplayWithDeviceInfo();
}

void TMainForm::DisplayWithDeviceInfo() {
    const QScreen* s = screen();
    const DetectedSize size = s ? mivo::DisplayWithDeviceInfo(Monitors, s->model(), s->serialNumber(),
                                                               s->geometry().width())
                                : DetectedSize{};
    Measure().scale.DetectedWidthCM = size.WidthCM;
    Measure().scale.DetectedHeightCM = size.HeightCM;
}

void TMainForm::MonitorScreenChanged() {
    DisplayWithDeviceInfo();
    VideoCameraDS1->CalculateScreenSize();
}

}  // namespace mivo
