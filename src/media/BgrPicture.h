#pragma once
// The program's picture format is 24-bit BGR, rows top to bottom.
#include <QImage>

namespace mivo {

// The picture in the program's format; no copy when it already is.
inline QImage AsBgr(const QImage& picture) {
    return picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
}

}  // namespace mivo
