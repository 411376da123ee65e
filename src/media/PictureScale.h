#pragma once
// The scale a still picture carries in its file: how many picture pixels make
// a millimetre of the specimen on each axis, and the scale set's name.
//
// JPEG: the JFIF header's density in dots per centimetre (pixels per cm of
// specimen, rounded; left at 1:1 without a unit when it does not fit its 16
// bits), and the full precision with the name in an XMP segment (APP1,
// namespace kScaleXmpNamespace), which programs that do not know it skip.
// BMP: the info header's pixels-per-metre fields (rounded; no name).
//
// Reading: a JPEG carries a scale only through its XMP record, so an ordinary
// 72 dpi JFIF header is never taken for one. A BMP's pixels per metre count
// from kMinSpecimenPixelsPerMetre up: lower values are the screen or print
// resolutions other programs write, not a specimen under a microscope.
// No widgets; reentrant.
#include <QByteArray>
#include <QSize>
#include <QString>

namespace mivo {

inline constexpr char kScaleXmpNamespace[] = "http://ns.corvanta.com/mivo/scale/1.0/";
inline constexpr int kMinSpecimenPixelsPerMetre = 10'000;  // 10 pixels per mm

struct PictureScale {
    double pixelsPerMM_x = 0;
    double pixelsPerMM_y = 0;
    QString name;

    bool Known() const { return pixelsPerMM_x > 0 && pixelsPerMM_y > 0; }
    bool operator==(const PictureScale&) const = default;
};

// The scale as it applies to a picture of size `to` when it was recorded for
// one of size `from`: the same for the same size, the axes swapped for a
// picture turned by a quarter, and in proportion for a picture resized whole.
PictureScale ScaleForSize(const PictureScale& scale, const QSize& from, const QSize& to);

// JFIF density in dots per cm for a number of pixels per mm: rounded; 0 when
// it does not fit the field (0 or above 65535).
int JfifDotsPerCm(double pixelsPerMM);
// BMP pixels per metre: rounded; 0 when it does not fit the signed field.
int BmpPixelsPerMetre(double pixelsPerMM);

// The encoded JPEG with the scale recorded: the JFIF density set and the XMP
// segment inserted after the JFIF header. The JPEG as it was when the scale
// is not known or the data do not start with SOI.
QByteArray WithJpegScale(const QByteArray& jpeg, const PictureScale& scale);

// The XMP packet of a scale (UTF-8).
QByteArray ScaleXmpPacket(const PictureScale& scale);
// The scale in an XMP packet; unknown when the packet holds no record.
PictureScale ScaleFromXmp(const QByteArray& packet);

// The scale a JPEG's or BMP's first bytes record (the headers suffice);
// unknown when there is none.
PictureScale JpegScaleOf(const QByteArray& head);
PictureScale BmpScaleOf(const QByteArray& head);
// The scale recorded in a picture file, told by its content; unknown for a
// file without one or that cannot be read.
PictureScale ReadPictureScale(const QString& path);

}  // namespace mivo
