#pragma once
// Loading a picture file to freeze on (lock frame / load image): BMP through
// Qt's image reader, JPEG through TurboJPEG. No widgets.
#include <QImage>
#include <QString>

namespace mivo {

enum class StillLoad {
    Loaded,     // out holds the picture (Format_BGR888)
    NotLoaded,  // missing file or an extension other than .BMP/.JPG: out unchanged
    Failed,     // the file could not be decoded: out unchanged
};

// Chooses by the upper-cased extension: ".BMP" or ".JPG".
StillLoad LoadStillPicture(const QString& path, QImage& out);

// Decodes JPEG data to Format_BGR888; null on error.
QImage DecodeJpeg(const QByteArray& data);

}  // namespace mivo
