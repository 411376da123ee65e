/*
 * Turns BMP, JPEG and AVI files into 128 x 96 BGR thumbnails and keeps them in a
 * least-recently-used cache. Each kind has its own decoder that returns false on failure;
 * DecodeThumbnail picks one by list kind and turns a failure into a null picture with Placeholder
 * set. ThumbnailCache keeps a list ordered by use and a hash from path to list position; an entry
 * holds only while the file's size and modification time match those read when it was stored.
 */
#include "Thumbnails.h"

#include "AviFrameReader.h"
#include "FileErrors.h"
#include "Globalvar.h"
#include "JpegDecompressor.h"
#include "PictureFiles.h"
#include "UserFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <turbojpeg.h>

namespace mivo {
namespace {

using file_errors::Fail;
using file_errors::Shown;

// Rounds up, as the decoder sizes a scaled picture.
int Scaled(int dimension, JpegScale scale) { return (dimension * scale.Num + scale.Denom - 1) / scale.Denom; }


// Any source size is stretched to 128 x 96 without keeping the aspect ratio; the conversion runs
// only when scaling did not already give BGR888.
QImage Stretched(const QImage& picture) {
    QImage thumb = picture.scaled(kThumbWidth, kThumbHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return thumb.format() == QImage::Format_BGR888 ? thumb : thumb.convertToFormat(QImage::Format_BGR888);
}

}  // namespace

JpegScale ChooseJpegScale(int width, int height) {
    // Tried smallest first, so the first fit is the cheapest decode: 1024 x 768 fits at 1/8 (128 x
    // 96), 640 x 480 needs 1/4 (160 x 120), and 200 x 150 fits none of them, giving 1/1.
    for (const JpegScale scale : {JpegScale{1, 8}, JpegScale{1, 4}, JpegScale{1, 2}})
        if (Scaled(width, scale) >= kThumbWidth && Scaled(height, scale) >= kThumbHeight) return scale;
    return JpegScale{1, 1};
}

bool DecodeJpegThumbnail(const QString& path, QImage* out, JpegScale* used, QString* error) {
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile()) return Fail(error, QStringLiteral("Cannot open \"%1\": it is not a file.").arg(Shown(path)));
    // The size is checked before readAll, which holds the whole file in memory.
    if (info.size() > kMaxLoadFileBytes)
        return Fail(error, QStringLiteral("\"%1\" is too large to open.").arg(Shown(path)));
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("Cannot open \"%1\": %2").arg(Shown(path), file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Fail(error, QStringLiteral("Cannot read \"%1\": %2").arg(Shown(path), file.errorString()));

    // One decompressor per thread, so callers on different threads never share a handle; Reset is
    // called after each failed decode before the next file uses it.
    thread_local JpegDecompressor decompressor;
    tjhandle handle = decompressor.Handle();
    if (!handle) return Fail(error, QString::fromUtf8(tjGetErrorStr2(nullptr)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    if (tjDecompressHeader3(handle, bytes, size, &width, &height, &subsampling, &colourSpace) != 0 || width <= 0 ||
        height <= 0) {
        decompressor.Reset();
        return Fail(error, QStringLiteral("\"%1\" is not a JPEG picture.").arg(Shown(path)));
    }
    // The same limit as opening the file, so a thumbnail never promises a
    // picture that cannot be opened.
    if (std::int64_t{width} * height > kMaxLoadPixels)
        return Fail(error, QStringLiteral("\"%1\" is too large to open.").arg(Shown(path)));

    const JpegScale scale = ChooseJpegScale(width, height);
    const int scaledWidth = Scaled(width, scale);
    const int scaledHeight = Scaled(height, scale);
    // bytesPerLine is passed as the pitch because QImage pads rows to four bytes: a 125-pixel-wide
    // BGR row is 375 bytes of data in 376.
    QImage picture(scaledWidth, scaledHeight, QImage::Format_BGR888);
    // A null QImage here means the buffer could not be allocated.
    if (picture.isNull()) return Fail(error, QStringLiteral("Not enough memory to open \"%1\".").arg(Shown(path)));
    // Given the scaled size, the decoder picks exactly this scale. A warning
    // (data that end early, corrupt segments) counts as a damaged file.
    if (tjDecompress2(handle, bytes, size, picture.bits(), scaledWidth, static_cast<int>(picture.bytesPerLine()),
                      scaledHeight, TJPF_BGR, TJFLAG_STOPONWARNING | TJFLAG_FASTDCT) != 0) {
        const QString reason = QString::fromUtf8(tjGetErrorStr2(handle));
        decompressor.Reset();
        return Fail(error, QStringLiteral("\"%1\" is damaged: %2").arg(Shown(path), reason));
    }
    *out = Stretched(picture);
    if (used) *used = scale;
    return true;
}

bool DecodeBmpThumbnail(const QString& path, QImage* out, QString* error) {
    QImage picture;
    if (!LoadBmpFile(path, &picture, error)) return false;
    *out = Stretched(picture);
    return true;
}

bool ReadAviThumbnail(const QString& path, QImage* out) {
    // One reader per thread, so its frame buffer is reused from file to file.
    thread_local AviFrameReader reader;
    QImage frame;
    if (!reader.GetAviFrame(path, &frame, kAviStillFrame)) return false;
    *out = Stretched(frame);
    return true;
}

QImage LoadPlaceholderPicture() {
    QImage picture;
    // The file from disk is returned at its own size, not stretched; only the grey fallback is 128
    // x 96.
    if (LoadBmpFile(ProgramFolder() + QStringLiteral("/Bitmap/ShowMap/Recording.bmp"), &picture, nullptr))
        return picture;
    picture = QImage(kThumbWidth, kThumbHeight, QImage::Format_BGR888);
    picture.fill(Qt::gray);
    return picture;
}

Thumbnail DecodeThumbnail(const QString& path, int kind) {
    QImage picture;
    bool ok = false;
    switch (kind) {
    case kListBmp:
        ok = DecodeBmpThumbnail(path, &picture);
        break;
    case kListJpg:
        ok = DecodeJpegThumbnail(path, &picture);
        break;
    case kListAvi:
        // Only read: an unfinished recording is mended at start-up, and only
        // when its marker says so (RecordingMarker.h).
        ok = ReadAviThumbnail(path, &picture);
        break;
    // An unknown kind decodes nothing and comes back as a placeholder result.
    default:
        break;
    }
    return ok ? Thumbnail{picture, false} : Thumbnail{QImage(), true};
}

// ---- cache -------------------------------------------------------------------

ThumbnailCache::ThumbnailCache(int capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

const QImage& ThumbnailCache::Placeholder() {
    if (placeholder_.isNull()) placeholder_ = LoadPlaceholderPicture();
    return placeholder_;
}

std::optional<Thumbnail> ThumbnailCache::Find(const QString& path) {
    const auto found = index_.constFind(path);
    if (found == index_.constEnd()) return std::nullopt;
    const auto entry = found.value();
    const QFileInfo info(path);
    // A missing file compares as size -1 and time 0, the values Put records for it, so a failure
    // kept for a missing file is found again while the file stays missing.
    if (entry->Size == (info.exists() ? info.size() : -1) &&
        entry->ModifiedMs == (info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0)) {
        // splice moves the node without invalidating it, so the iterator stored in index_ stays
        // valid.
        entries_.splice(entries_.begin(), entries_, entry);  // now the most recent
        return entry->Thumb;
    }
    // A changed file loses its entry, so the caller decodes it again.
    index_.erase(found);
    entries_.erase(entry);
    return std::nullopt;
}

Thumbnail ThumbnailCache::Put(const QString& path, Thumbnail thumb) {
    ++decodes_;
    if (thumb.Picture.isNull()) thumb = Thumbnail{Placeholder(), true};
    // Removing any earlier entry first keeps one entry per path.
    Forget(path);
    // Decoding may have repaired the file: it is kept as it is now.
    const QFileInfo after(path);
    entries_.push_front(Entry{path, after.exists() ? after.size() : -1,
                              after.exists() ? after.lastModified().toMSecsSinceEpoch() : 0, thumb});
    index_.insert(path, entries_.begin());
    // The constructor keeps capacity at least 1, so the entry just added is never the one evicted.
    while (static_cast<int>(entries_.size()) > capacity_) {
        // The hash entry goes first, while back() still names the path.
        index_.remove(entries_.back().Path);
        entries_.pop_back();
    }
    return thumb;
}

Thumbnail ThumbnailCache::Get(const QString& path, int kind) {
    if (std::optional<Thumbnail> kept = Find(path)) return *kept;
    return Put(path, DecodeThumbnail(path, kind));
}

void ThumbnailCache::Forget(const QString& path) {
    const auto found = index_.constFind(path);
    if (found == index_.constEnd()) return;
    entries_.erase(found.value());
    index_.erase(found);
}

// The placeholder picture and the decode count are kept.
void ThumbnailCache::Clear() {
    entries_.clear();
    index_.clear();
}

}  // namespace mivo
