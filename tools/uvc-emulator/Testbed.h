#pragma once
// The emulated camera as udev and sysfs show it: a USB device with a serial,
// its UVC interface, the capture node, the metadata node (no capture formats)
// and the snapshot button's input device (KEY_CAMERA).
#include <umockdev.h>

#include <string>

namespace uvcemu {

struct CameraIdentity {
    std::string vendorId = "c0de";
    std::string productId = "0a01";
    std::string serial = "MV2301A0001";
    std::string model = "Mivo-CAM";
    std::string vendor = "Corvanta";
    int usbPort = 1;   // 1-<port> on the bus
    int firstVideo = 0; // videoN of the capture node, N+1 is the metadata node
    int event = 5;      // eventN of the button
};

// The udev record of one camera (umockdev's text format), children first.
std::string CameraRecord(const CameraIdentity& id);
// The sysfs path of the USB device (for unplugging), without "/sys".
std::string UsbDevicePath(const CameraIdentity& id);
std::string VideoDevicePath(const CameraIdentity& id, int index);
std::string EventDevicePath(const CameraIdentity& id);
std::string StreamingInterfacePath(const CameraIdentity& id);

}  // namespace uvcemu
