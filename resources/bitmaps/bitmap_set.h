// The complete set of pictures the program loads from its Bitmap folder,
// and writing them below an output folder.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace mivo::bitmaps {

struct OutputPicture {
    QString path;  // relative to the output folder, '/' separated
    QImage image;
};

// Every picture, with its path below the output folder.
QList<OutputPicture> allPictures();

// The application icon for the desktop's icon theme: one PNG per size the
// hicolor theme lists, as "<N>x<N>/apps/<name>.png" below the theme folder.
QList<OutputPicture> themeIcons(const QString& name);

// Writes the pictures below outDir, creating folders as needed. BMP files
// are written as 24-bit pictures, ".ico" and ".png" files with their
// transparency. Returns one
// message per file that could not be written; empty on success.
QStringList writePictures(const QString& outDir, const QList<OutputPicture>& pictures);

} // namespace mivo::bitmaps
