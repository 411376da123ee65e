/*
 * Builds the udev and sysfs picture of one emulated camera as umockdev text records, and derives
 * the sysfs paths of its parts from the port, video and event numbers in a CameraIdentity. Every
 * path hangs off UsbDevicePath. The USB-level ID_* lines are built once and copied into the video,
 * event and USB device records. CameraRecord emits the video nodes first and the USB device last.
 */
#include "Testbed.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace uvcemu {

namespace {

// The text with every {name} replaced by its value.
std::string Fill(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
    // Each placeholder is replaced everywhere before the next one is looked at. The search resumes
    // after the inserted value, so a value that itself contains the key is not expanded again. For
    // example, {n} with "0" in "video{n}=0{n}" gives "video0=00".
    for (const auto& [name, value] : values) {
        // The key is the name wrapped in braces, matching the {name} spelling in the templates.
        const std::string key = std::string("{") + name + "}";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    }
    return text;
}

// A shorthand so that numbers can be concatenated into paths and passed as Fill values.
std::string N(int n) { return std::to_string(n); }

// The control interface (interface 0) of configuration 1. For usbPort 1 this is "1-1:1.0".
std::string InterfaceName(const CameraIdentity& id) { return "1-" + N(id.usbPort) + ":1.0"; }
std::string InterfacePath(const CameraIdentity& id) { return UsbDevicePath(id) + "/" + InterfaceName(id); }

}  // namespace

// For usbPort 1 this is ".../usb1/1-1". Every other path below extends this one.
std::string UsbDevicePath(const CameraIdentity& id) { return "/devices/pci0000:00/0000:00:14.0/usb1/1-" + N(id.usbPort); }

// The streaming interface is interface 1 of the same device, a sibling of the control interface.
// For port 1 it ends in "/1-1:1.1".
std::string StreamingInterfacePath(const CameraIdentity& id) { return UsbDevicePath(id) + "/1-" + N(id.usbPort) + ":1.1"; }

// Video nodes sit under the control interface. index is the absolute N of videoN, not an offset
// from firstVideo.
std::string VideoDevicePath(const CameraIdentity& id, int index) {
    return InterfacePath(id) + "/video4linux/video" + N(index);
}

// The input device and its event node share the same number. With event 5 this ends in
// "/input/input5/event5".
std::string EventDevicePath(const CameraIdentity& id) {
    return InterfacePath(id) + "/input/input" + N(id.event) + "/event" + N(id.event);
}

std::string CameraRecord(const CameraIdentity& id) {
    // The USB device number is the port plus one, zero-padded to three digits as in /dev/bus/usb.
    // For example, port 1 gives "002".
    char devnum[16];
    std::snprintf(devnum, sizeof devnum, "%03d", id.usbPort + 1);
    // These ID_* properties are pasted into the video, event and USB device records through {ids},
    // so all of them carry the same vendor, model, serial and path tags.
    const std::string usbIds = Fill(
        "E: ID_VENDOR={vendor}\nE: ID_VENDOR_ID={vid}\nE: ID_MODEL={model}\nE: ID_MODEL_ID={pid}\n"
        "E: ID_SERIAL={vendor}_{model}_{serial}\nE: ID_SERIAL_SHORT={serial}\nE: ID_BUS=usb\nE: ID_REVISION=0100\n"
        "E: ID_USB_DRIVER=uvcvideo\nE: ID_USB_INTERFACE_NUM=00\nE: ID_USB_INTERFACES=:0e0100:0e0200:\n"
        "E: ID_PATH=pci-0000:00:14.0-usb-0:{port}:1.0\nE: ID_PATH_TAG=pci-0000_00_14_0-usb-0_{port}_1_0\n",
        {{"vendor", id.vendor}, {"vid", id.vendorId}, {"model", id.model}, {"pid", id.productId},
         {"serial", id.serial}, {"port", N(id.usbPort)}});
    // Renders one video4linux node. The minor number equals N, and the "index" attribute counts
    // from firstVideo, so the capture node has index 0 and the next node has index 1.
    auto video = [&](int n, const char* caps) {
        return Fill(
            "P: {path}\nN: video{n}=00\nE: DEVNAME=/dev/video{n}\nE: SUBSYSTEM=video4linux\nE: MAJOR=81\n"
            "E: MINOR={n}\nE: ID_V4L_VERSION=2\nE: ID_V4L_PRODUCT={model}: {model}\nE: ID_V4L_CAPABILITIES={caps}\n"
            "{ids}A: dev=81:{n}\nA: name={model}: {model}\nA: index={index}\nL: device=../../../{interface}\n\n",
            {{"path", VideoDevicePath(id, n)}, {"n", N(n)}, {"model", id.model}, {"caps", caps}, {"ids", usbIds},
             {"index", N(n - id.firstVideo)}, {"interface", InterfaceName(id)}});
    };
    // KEY_CAMERA is 212: bit 20 of the fourth 64-bit word.
    const std::string event = Fill(
        "P: {path}\nN: input/event{n}\nE: DEVNAME=/dev/input/event{n}\nE: SUBSYSTEM=input\nE: MAJOR=13\n"
        "E: MINOR={minor}\nE: ID_INPUT=1\nE: ID_INPUT_KEY=1\n{ids}A: dev=13:{minor}\nL: device=../../input{n}\n\n"
        "P: {input}\nE: SUBSYSTEM=input\nE: PRODUCT=3/{vid}/{pid}/100\nE: NAME=\"{model}: {model}\"\nE: EV=3\n"
        "E: KEY=100000 0 0 0\nA: name={model}: {model}\nA: capabilities/ev=3\nA: capabilities/key=100000 0 0 0\n"
        "L: device=../../../{interface}\n\n",
        {{"path", EventDevicePath(id)}, {"n", N(id.event)}, {"minor", N(64 + id.event)}, {"ids", usbIds},
         {"input", InterfacePath(id) + "/input/input" + N(id.event)}, {"vid", id.vendorId}, {"pid", id.productId},
         {"model", id.model}, {"interface", InterfaceName(id)}});
    // The control interface record carries class 0e, subclass 01 and interface number 00, the
    // parent the video and input links point at.
    const std::string interface = Fill(
        "P: {path}\nE: DEVTYPE=usb_interface\nE: DRIVER=uvcvideo\nE: SUBSYSTEM=usb\nE: PRODUCT={vid}/{pid}/100\n"
        "E: INTERFACE=14/1/0\nA: bInterfaceClass=0e\nA: bInterfaceSubClass=01\nA: bInterfaceNumber=00\n"
        "A: bAlternateSetting= 0\nA: bNumEndpoints=01\nA: interface={model}\n\n",
        {{"path", InterfacePath(id)}, {"vid", id.vendorId}, {"pid", id.productId}, {"model", id.model}});
    // The streaming interface: its alternate setting is not 0 while the
    // camera streams (isochronous transfer), as camtray reads it.
    const std::string streaming = Fill(
        "P: {path}\nE: DEVTYPE=usb_interface\nE: DRIVER=uvcvideo\nE: SUBSYSTEM=usb\nE: PRODUCT={vid}/{pid}/100\n"
        "E: INTERFACE=14/2/0\nA: bInterfaceClass=0e\nA: bInterfaceSubClass=02\nA: bInterfaceNumber=01\n"
        "A: bAlternateSetting= 0\nA: bNumEndpoints=00\n\n",
        {{"path", StreamingInterfacePath(id)}, {"vid", id.vendorId}, {"pid", id.productId}});
    // The USB device record itself, with bus 001 and the padded devnum for its /dev name, and the
    // unpadded port+1 as the devnum attribute.
    const std::string usb = Fill(
        "P: {path}\nN: bus/usb/001/{devnum}\nE: DEVNAME=/dev/bus/usb/001/{devnum}\nE: DEVTYPE=usb_device\n"
        "E: DRIVER=usb\nE: SUBSYSTEM=usb\nE: PRODUCT={vid}/{pid}/100\nE: BUSNUM=001\nE: DEVNUM={devnum}\n{ids}"
        "A: idVendor={vid}\nA: idProduct={pid}\nA: manufacturer={vendor}\nA: product={model}\nA: serial={serial}\n"
        "A: bcdDevice=0100\nA: speed=480\nA: version= 2.00\nA: busnum=1\nA: devnum={port1}\nA: bDeviceClass=ef\n"
        "A: bNumInterfaces= 2\nA: bConfigurationValue=1\n\n",
        {{"path", UsbDevicePath(id)}, {"devnum", devnum}, {"vid", id.vendorId}, {"pid", id.productId},
         {"ids", usbIds}, {"vendor", id.vendor}, {"model", id.model}, {"serial", id.serial},
         {"port1", N(id.usbPort + 1)}});
    // The capture node gets the ":capture:" capabilities. The node after it gets ":" only, so it
    // offers no capture.
    return video(id.firstVideo, ":capture:") + video(id.firstVideo + 1, ":") + event + interface + streaming + usb;
}

}  // namespace uvcemu
