// Build-time generator of the program's pictures.
//
//   mivo_bitmaps <outdir>
//
// Writes Bitmap/MainButton/*.bmp, Bitmap/ShowMap/*.bmp,
// Bitmap/ToolButton/*.bmp and Bitmap/Icon.ico below <outdir>. Exits with 0 on success, 1 when any file cannot be
// written (one line per file on stderr), 2 on a wrong command line.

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
    if (args.size() != 2) {
        err << "usage: mivo_bitmaps <outdir>\n";
        return 2;
    }
    const QStringList errors =
        mivo::bitmaps::writePictures(args.at(1), mivo::bitmaps::allPictures());
    for (const QString& e : errors)
        err << "mivo_bitmaps: cannot write " << e << '\n';
    return errors.isEmpty() ? 0 : 1;
}
