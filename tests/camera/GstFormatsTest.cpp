// The formats a device's caps offer, as the video format dialog lists them,
// and the caps the graph asks the device for with the chosen one.
#include "GstFormats.h"

#include <gtest/gtest.h>

namespace mivo {
namespace {

QList<VideoFormat> FormatsOf(const char* capsText) {
    gst::EnsureInitialised();
    gst::Caps caps(gst_caps_from_string(capsText));
    QList<VideoFormat> out;
    if (!caps) return out;
    for (guint i = 0; i < gst_caps_get_size(caps.get()); ++i) AppendFormats(gst_caps_get_structure(caps.get(), i), out);
    return out;
}

VideoFormat Format(const char* mediaType, const char* pixelFormat, int w, int h, int num, int den = 1) {
    return {QString::fromLatin1(mediaType), QString::fromLatin1(pixelFormat), w, h, num, den};
}

struct CapsCase {
    const char* name;
    const char* caps;
    QList<VideoFormat> expected;
};

TEST(GstFormats, DeviceCapsListEachFormatOnceInTheDevicesOrder) {
    const CapsCase cases[] = {
        {"one raw format", "video/x-raw, format=YUY2, width=640, height=480, framerate=30/1",
         {Format("video/x-raw", "YUY2", 640, 480, 30)}},
        // A V4L2 device lists its pixel formats and frame rates as lists:
        // each pair is a format of its own, formats first.
        {"lists expand", "video/x-raw, format={YUY2, NV12}, width=1280, height=720, framerate={10/1, 15/2}",
         {Format("video/x-raw", "YUY2", 1280, 720, 10), Format("video/x-raw", "YUY2", 1280, 720, 15, 2),
          Format("video/x-raw", "NV12", 1280, 720, 10), Format("video/x-raw", "NV12", 1280, 720, 15, 2)}},
        // A range of rates is "any": the device chooses.
        {"rate range", "image/jpeg, width=2592, height=1944, framerate=[1/1, 15/1]",
         {Format("image/jpeg", "", 2592, 1944, 0)}},
        {"no rate", "image/jpeg, width=640, height=480", {Format("image/jpeg", "", 640, 480, 0)}},
        // A size range names no frame size the dialog could offer.
        {"size range", "video/x-raw, format=YUY2, width=[1, 4096], height=[1, 4096]", {}},
        {"same twice", "image/jpeg, width=640, height=480, framerate=30/1; image/jpeg, width=640, height=480, "
                       "framerate=30/1",
         {Format("image/jpeg", "", 640, 480, 30)}},
    };
    for (const CapsCase& c : cases) EXPECT_EQ(FormatsOf(c.caps), c.expected) << c.name;
}

// What the graph asks for is what the device listed: read back, the caps
// give the chosen format and nothing else.
TEST(GstFormats, CapsForAChosenFormatGiveItBack) {
    gst::EnsureInitialised();
    const VideoFormat formats[] = {Format("video/x-raw", "YUY2", 640, 480, 30),
                                   Format("video/x-raw", "NV12", 1920, 1080, 15, 2),
                                   Format("image/jpeg", "", 2592, 1944, 15), Format("image/jpeg", "", 1280, 720, 0)};
    for (const VideoFormat& f : formats) {
        gst::Caps caps(CapsFor(f));
        ASSERT_EQ(gst_caps_get_size(caps.get()), 1u);
        QList<VideoFormat> back;
        AppendFormats(gst_caps_get_structure(caps.get(), 0), back);
        EXPECT_EQ(back, QList<VideoFormat>{f}) << f.mediaType.toStdString() << ' ' << f.width;
    }
}

}  // namespace
}  // namespace mivo
