// Build-time generator of the program's pictures.
//
//   mivo_bitmaps <outdir> [<themedir> <iconname>]
//
// Writes Bitmap/MainButton/*.bmp, Bitmap/ShowMap/*.bmp,
// Bitmap/ToolButton/*.bmp and Bitmap/Icon.ico below <outdir>; with a theme
// folder also the application icon for the desktop, <N>x<N>/apps/<iconname>.png
// below it. Exits with 0 on success, 1 when any file cannot be written (one
// line per file on stderr), 2 on a wrong command line.

#include "bitmap_set.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdlib>

namespace {

// The generator runs inside the build, where no session sets
// XDG_RUNTIME_DIR; Qt's note about it is noise there. Everything else
// goes to stderr as usual.
void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    QTextStream(stderr) << message << '\n';
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(quietMessageHandler);
    // Text is drawn through the font system, which needs a GUI application;
    // the offscreen platform lets the build run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2 && args.size() != 4) {
        err << "usage: mivo_bitmaps <outdir> [<themedir> <iconname>]\n";
        return 2;
    }
    QStringList errors = mivo::bitmaps::writePictures(args.at(1), mivo::bitmaps::allPictures());
    if (args.size() == 4)
        errors += mivo::bitmaps::writePictures(args.at(2), mivo::bitmaps::themeIcons(args.at(3)));
    for (const QString& e : errors)
        err << "mivo_bitmaps: cannot write " << e << '\n';
    return errors.isEmpty() ? 0 : 1;
}
