/*
 * Loads the comparison's reference picture and caches both the decoded picture and one scaled
 * copy. Load checks the extension to pick the bounded reader and skips decoding when path, byte
 * size and modification time match what it holds; ScaledTo rescales only when the asked size
 * differs from the cached copy's.
 */
#include "ReferencePicture.h"

#include <QFileInfo>

#include "FileErrors.h"
#include "OverlayGeometry.h"
#include "PictureFiles.h"

namespace mivo {

bool ReferencePicture::Load(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        return file_errors::Fail(
            error,
            QStringLiteral("Cannot open the reference \"%1\": the file does not exist.").arg(file_errors::Shown(path)));
    }
    const QString ext = info.suffix().toUpper();
    const bool bmp = ext == QLatin1String("BMP");
    if (!bmp && ext != QLatin1String("JPG")) {
        return file_errors::Fail(
            error, QStringLiteral("Cannot use \"%1\" as the reference: only .bmp and .jpg pictures can be compared.")
                       .arg(file_errors::Shown(path)));
    }
    // Cache hit: Forget clears path_, so this comparison fails and the file is decoded again.
    if (!picture_.isNull() && path == path_ && info.size() == bytes_ && info.lastModified() == modified_) return true;
    QImage decoded;
    // On a failed read no member changes, so the reference held before stays in use.
    if (!(bmp ? LoadBmpFile(path, &decoded, error) : LoadJpgFile(path, &decoded, error))) return false;
    ++decodes_;
    picture_ = std::move(decoded);
    // Dropped so that the next ScaledTo rescales even when the view size is the same as before.
    scaled_ = QImage();
    path_ = path;
    bytes_ = info.size();
    modified_ = info.lastModified();
    return true;
}

const QImage& ReferencePicture::ScaledTo(QSize view) {
    if (scaled_.size() != view) scaled_ = ScaleNearest(picture_, view);
    return scaled_;
}

}  // namespace mivo
