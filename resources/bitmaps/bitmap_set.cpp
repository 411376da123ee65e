/*
 * Builds the list of every generated picture, each a path relative to an output folder plus its
 * image, and writes such lists to disk. allPictures passes one list through the three append
 * helpers in turn and ends with the window icon, so that order is also the order of writing and of
 * any error messages. writePictures hands each entry to writePicture and collects failures instead
 * of stopping.
 */
#include "bitmap_set.h"

#include "button_icons.h"
#include "show_maps.h"
#include "style.h"
#include "tool_icons.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

namespace mivo::bitmaps {

namespace {

const QString kButtonFolder = QStringLiteral("Bitmap/MainButton/");
const QString kShowFolder = QStringLiteral("Bitmap/ShowMap/");
const QString kToolFolder = QStringLiteral("Bitmap/ToolButton/");

// Each table entry gives one .bmp. Entries flagged hasGreyForm also add a _Gray.bmp made from the
// same rendered image, so the grey form always matches the normal one. With the table's 15 flagged
// and 5 unflagged entries, this appends 35 pictures.
void appendButtons(QList<OutputPicture>& out)
{
    for (const ButtonPicture& button : buttonPictures()) {
        const QImage image = renderButton(button.draw);
        out.append({kButtonFolder + button.name + QStringLiteral(".bmp"), image});
        if (button.hasGreyForm)
            out.append({kButtonFolder + button.name + QStringLiteral("_Gray.bmp"), disabledForm(image)});
    }
}

void appendShowMaps(QList<OutputPicture>& out)
{
    out.append({kShowFolder + QStringLiteral("LeftWindowMap.bmp"), renderLeftWindowMap()});
    out.append({kShowFolder + QStringLiteral("RightWindowMap.bmp"), renderRightWindowMap()});
    out.append({kShowFolder + QStringLiteral("InitialMap.bmp"), renderInitialMap()});
    out.append({kShowFolder + QStringLiteral("AboutMap.bmp"), renderAboutMap()});
    out.append({kShowFolder + QStringLiteral("Recording.bmp"), renderRecordingThumb()});
}

void appendToolIcons(QList<OutputPicture>& out)
{
    for (const ToolIcon& icon : toolIcons())
        out.append({kToolFolder + icon.name + QStringLiteral(".bmp"), renderToolIcon(icon.draw)});
}

// Returns an empty string when the file is written, otherwise a message that starts with the full
// path.
QString writePicture(const QString& outDir, const OutputPicture& picture)
{
    const QString path = QDir(outDir).filePath(picture.path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("%1: cannot create folder").arg(path);
    // The lowercased suffix decides the format. "Icon.ico" gives ico and ".png" gives png, both
    // written as ARGB32 with transparency; every other suffix, .bmp or not, is written as BMP data
    // through toRgb24.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    const bool withAlpha = format == "ico" || format == "png";
    QImageWriter writer(path, withAlpha ? format : QByteArrayLiteral("bmp"));
    const QImage image = withAlpha ? picture.image.convertToFormat(QImage::Format_ARGB32)
                                   : toRgb24(picture.image);
    if (!writer.write(image))
        return QStringLiteral("%1: %2").arg(path, writer.errorString());
    return {};
}

} // namespace

QList<OutputPicture> allPictures()
{
    QList<OutputPicture> out;
    appendButtons(out);
    appendShowMaps(out);
    appendToolIcons(out);
    // Qt's icon writer stores a single picture per file, so the icon holds
    // the 32 x 32 size that window frames and task bars use.
    out.append({QStringLiteral("Bitmap/Icon.ico"), renderAppIcon(32)});
    return out;
}

QList<OutputPicture> themeIcons(const QString& name)
{
    QList<OutputPicture> out;
    // arg fills both %1 markers with the size and then %2 with the name: size 48 and name "mivo"
    // give "48x48/apps/mivo.png".
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        out.append({QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name), renderAppIcon(size)});
    return out;
}

QStringList writePictures(const QString& outDir, const QList<OutputPicture>& pictures)
{
    QStringList errors;
    // A failed file only adds a message and the loop goes on, so an empty result means every
    // picture was written.
    for (const OutputPicture& picture : pictures) {
        const QString error = writePicture(outDir, picture);
        if (!error.isEmpty())
            errors.append(error);
    }
    return errors;
}

} // namespace mivo::bitmaps
