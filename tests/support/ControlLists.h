#pragma once
// Control lists for the simulated camera, each the shape of a kind of camera
// the image properties must cope with, beside the default UVC-like list.
#include <QList>

#include "CameraControls.h"
#include "SimulatedCamera.h"

namespace mivo::test {

inline CameraControl ExposureMenu(QList<int> offered, int defaultValue) {
    CameraControl menu{kControlExposureAuto, QStringLiteral("Auto Exposure"), CameraControl::Kind::Menu, 0, 3, 1,
                       defaultValue};
    for (int v : offered) menu.menu.append({v, QStringLiteral("Mode %1").arg(v)});
    return menu;
}

inline QList<CameraControl> Without(QList<CameraControl> list, QList<unsigned> ids) {
    list.removeIf([&](const CameraControl& c) { return ids.contains(c.id); });
    return list;
}

inline QList<CameraControl> WithExposureMenu(QList<int> offered, int defaultValue) {
    QList<CameraControl> list = DefaultSimulatedControls();
    list[2] = ExposureMenu(offered, defaultValue);
    return list;
}

// A driver whose defaults lie outside their ranges and off their steps.
inline QList<CameraControl> DefaultsOutOfRange() {
    QList<CameraControl> list = DefaultSimulatedControls();
    list[0].step = 8;             // brightness -64..64
    list[0].defaultValue = 100;   // clamped to 64, on the step: 64
    list[3].defaultValue = 5000;  // exposure time 3..2047: 2047
    return list;
}

struct ControlList {
    const char* name;
    QList<CameraControl> controls;
};

inline QList<ControlList> ControlLists() {
    const QList<CameraControl> uvc = DefaultSimulatedControls();
    return {
        {"uvc", uvc},
        {"menu with automatic 0", WithExposureMenu({0, 1, 2, 3}, 0)},
        {"no amplifier", Without(uvc, {kControlBrightness, kControlContrast})},
        {"manual only", WithExposureMenu({1}, 1)},
        {"time without menu", Without(uvc, {kControlExposureAuto})},
        {"automatic only", WithExposureMenu({3}, 3)},
        {"menu without time", Without(uvc, {kControlExposureAbsolute})},
        {"defaults out of range", DefaultsOutOfRange()},
    };
}

}  // namespace mivo::test
