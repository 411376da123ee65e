// Speed and memory of the editor's history on a 12-megapixel (4000 x 3000)
// BGR picture, against one plain memcpy of the picture in the same run.
// Goals: record, undo and redo (each with the copy into the working picture)
// within 3 x memcpy; one rubber-band step (restore the last band, draw, show
// the picture in a 400 x 300 view) within 1 x memcpy; one picture per slot
// held for the first four records and no growth once the ring wraps.
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "EditorTools.h"
#include "UndoRing.h"

namespace {

using namespace mivo;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

QImage Picture(int shade) {
    QImage p(kWidth, kHeight, QImage::Format_BGR888);
    p.fill(QColor(shade, 255 - shade, shade / 2));
    return p;
}

// Best time of `runs` calls, in seconds.
double Best(int runs, const std::function<void()>& step) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        step();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

double RssMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const QImage source = Picture(10);
    QImage view = Picture(20);
    QImage work = Picture(30);
    const double memcpySeconds =
        Best(10, [&] { std::memcpy(view.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes())); });
    std::printf("memcpy of 36 MB picture: %.2f ms\n", memcpySeconds * 1e3);

    // Memory: the ring's bytes and the process's growth per record.
    UndoRing ring;
    std::printf("\nrecord  ring MiB  RSS growth MiB\n");
    double rss = RssMiB();
    for (int i = 1; i <= 7; ++i) {
        view.fill(QColor(i * 20, 0, 0));
        ring.Record(view);
        const double now = RssMiB();
        std::printf("%6d  %8.1f  %14.1f\n", i, ring.BytesHeld() / (1024.0 * 1024.0), now - rss);
        rss = now;
    }

    auto ratio = [&](const char* name, double seconds, double goal) {
        std::printf("%-34s %7.2f ms  %5.2f x memcpy  (goal <= %.0f)\n", name, seconds * 1e3, seconds / memcpySeconds,
                    goal);
    };
    std::printf("\n");
    ratio("record (+ copy into work)",
          Best(10,
               [&] {
                   ring.Record(view);
                   CopyPictureInto(view, work);
               }),
          3);
    // Undo and redo in pairs, so each always finds a step.
    double undo = 1e9, redo = 1e9;
    for (int i = 0; i < 10; ++i) {
        undo = std::min(undo, Best(1, [&] {
                            ring.Undo(view);
                            CopyPictureInto(view, work);
                        }));
        redo = std::min(redo, Best(1, [&] {
                            ring.Redo(view);
                            CopyPictureInto(view, work);
                        }));
    }
    ratio("undo (+ copy into work)", undo, 3);
    ratio("redo (+ copy into work)", redo, 3);

    // One rubber-band step of a rectangle dragged across a quarter of the picture.
    CopyPictureInto(view, work);
    QImage shown(400, 300, QImage::Format_RGB32);
    const QPen pen = DefaultEditorPen();
    QPoint last(2000, 1500);
    int step = 0;
    ratio("rubber-band step (400 x 300 view)",
          Best(20,
               [&] {
                   RestoreRect(view, work, SelectionBox({1000, 750}, last), pen.width());
                   last = QPoint(2000 + (++step % 7) * 10, 1500 + (step % 5) * 10);
                   DrawShape(view, EditorTool::Rectangle, {1000, 750}, last, pen, false);
                   QPainter painter(&shown);
                   painter.drawImage(shown.rect(), view);
               }),
          1);
    return 0;
}
