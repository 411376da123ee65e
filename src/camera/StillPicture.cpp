#include "StillPicture.h"

#include <QFile>
#include <QFileInfo>

#include <turbojpeg.h>

#include <memory>

namespace mivo {

namespace {
// Largest picture decoded, in pixels: the limit of the picture file loaders
// (kMaxLoadPixels). A header claiming more is a damaged file or a
// decompression bomb, refused before its pixels are allocated.
constexpr qint64 kMaxStillPixels = 100'000'000;
}  // namespace

QImage DecodeJpeg(const QByteArray& data) {
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    if (!tj || data.isEmpty()) return {};
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (tjDecompressHeader3(tj.get(), bytes, static_cast<unsigned long>(data.size()), &w, &h, &subsamp, &colorspace) != 0)
        return {};
    if (w <= 0 || h <= 0 || qint64{w} * h > kMaxStillPixels) return {};
    QImage img(w, h, QImage::Format_BGR888);
    if (img.isNull()) return {};
    if (tjDecompress2(tj.get(), bytes, static_cast<unsigned long>(data.size()), img.bits(), w,
                      static_cast<int>(img.bytesPerLine()), h, TJPF_BGR, TJFLAG_ACCURATEDCT) != 0)
        return {};
    return img;
}

StillLoad LoadStillPicture(const QString& path, QImage& out) {
    const QFileInfo info(path);
    if (!info.exists()) return StillLoad::NotLoaded;
    const QString ext = info.suffix().toUpper();
    if (ext != QLatin1String("BMP") && ext != QLatin1String("JPG")) return StillLoad::NotLoaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return StillLoad::Failed;
    const QByteArray data = file.readAll();
    QImage img = ext == QLatin1String("BMP") ? QImage::fromData(data, "BMP") : DecodeJpeg(data);
    if (img.isNull()) return StillLoad::Failed;
    out = img.convertToFormat(QImage::Format_BGR888);
    return StillLoad::Loaded;
}

}  // namespace mivo
