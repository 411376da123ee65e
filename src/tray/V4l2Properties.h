#pragma once
// The driver properties on Linux, through the standard V4L2 controls of the
// kernel's UVC driver. Only properties with a standard counterpart work:
//   A 8 effect      -> V4L2_CID_COLORFX (No Effect, Aged Photo as sepia,
//                      Emboss, Invert), the effects the camera offers;
//   A 10 width      -> the width of the current capture format;
//   A 12 abilities  -> from which controls exist;
//   B 8 zoom level  -> V4L2_CID_ZOOM_ABSOLUTE scaled to 0..86;
//   B 11 zoom mode  -> 0 or 1, kept here (1 while the zoom is in use);
//   B 1/3/5/7 pan   -> V4L2_CID_PAN_RELATIVE / TILT_RELATIVE, in the
//                      control's own steps, or by as many steps of
//                      V4L2_CID_PAN_ABSOLUTE / TILT_ABSOLUTE on a camera
//                      that reports only the position;
//   B 18 orientation-> V4L2_CID_HFLIP (bit 1), V4L2_CID_VFLIP (bit 2).
// Everything else (face tracking, still sizes, the still trigger) is refused.
// The node is opened for each operation, or once while held.
#include "DriverProperties.h"

namespace camtray {

class V4l2Properties : public DriverProperties {
public:
    ~V4l2Properties() override;
    void SetNode(const QString& node) override;
    int Get(PropSet set, int id) override;
    void Set(PropSet set, int id, int value) override;
    bool TriggerStill() override { return false; }
    std::vector<int> Effects() override;
    bool HasStills() override { return false; }
    void Hold(bool on) override;
    std::vector<ControlInfo> Controls() override;
    bool SetControl(unsigned id, int value) override;

private:
    class Device;
    QString node_;
    int heldFd_ = -1;
    bool hold_ = false;
    int zoomMode_ = -1;  // -1: not yet known
    void CloseHeld();
};

}  // namespace camtray
