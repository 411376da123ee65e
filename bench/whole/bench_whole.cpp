// The whole program against what a user could run instead, as a user runs
// it: the real Mivo beside this program, under its own Xvfb (1920 x 1080), on
// the simulated camera, driven by xdotool (Connect, Video Format, the Window
// sizes). For each format and size, measured on the same camera frames:
//
//  - whole: Mivo's CPU (every thread, from /proc/<pid>/task/*/schedstat, in
//    nanoseconds) per frame it showed, and shown per delivered, both counted
//    by Mivo itself (--frame-statistics);
//  - chain: the plain GStreamer viewer, the camera's element ! [jpegdec] !
//    videoconvert ! videoscale ! ximagesink in a window of the view's size,
//    run in this process (CPU per frame that reached the sink);
//  - floor: TurboJPEG's decode at the smallest scale that covers the view
//    (straight to its planes), one conversion to the view's size (the live
//    view's own scaler) and one copy of the view, timed in this thread.
//
// Two more columns say what whole and chain both carry and the floor does
// not: the simulated camera's own cost of making a frame (its element into a
// fakesink, in this process) and painting a frame of the view's size 1:1
// into a picture of the same size, as Qt paints the frame into the window's
// backing store.
//
// Goals per row: whole <= 0.7 x chain, whole <= 1.3 x floor, shown per
// delivered >= 0.99. Options: --seconds N (each measurement, 3 by default),
// --formats 0,1,2 (MJPG 1920x1080, MJPG 2592x1944, YUY2 640x480).
#include "JpegFrameDecoder.h"
#include "SimulatedCamera.h"
#include "ViewScaler.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <turbojpeg.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <unistd.h>
#include <vector>

using namespace mivo;

namespace {

struct Format {
    const char* name;     // as in the rows
    const char* caption;  // typed into the Video Format list
    bool jpeg;
    int width, height, fps;
};
const Format kFormats[] = {
    {"MJPG 1920x1080", "MJPG 1920", true, 1920, 1080, 30},
    {"MJPG 2592x1944", "MJPG 2592", true, 2592, 1944, 15},
    {"YUY2 640x480", "YUY2 640", false, 640, 480, 30},
};
// The Window menu's sizes that fit a 1920 x 1080 screen, by their keys;
// Normal last: the first seconds after a new format carry the background
// trial of the compressors, which can outlast the wait below at 5 MP.
const char* const kSizeKeys[] = {"ctrl+F1", "ctrl+F2", "ctrl+F3", "ctrl+F4", "ctrl+F5", "ctrl+F7", "ctrl+F8", "ctrl+n"};

constexpr double kChainGoal = 0.7, kFloorGoal = 1.3, kShownGoal = 0.99;
int seconds = 3;

void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double CpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The time each thread of a process has run, in nanoseconds, by thread id:
// the first field of /proc/<pid>/task/<tid>/schedstat (the clock ticks of
// /proc/<pid>/stat are 10 ms, too coarse for a few seconds' run).
using ThreadTimes = std::map<QString, unsigned long long>;
ThreadTimes ThreadCpu(qint64 pid) {
    ThreadTimes times;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (f.open(QIODevice::ReadOnly)) times[tid] = f.readAll().split(' ').value(0).toULongLong();
    }
    return times;
}

// CPU seconds the process's threads ran between two readings (a thread
// started between them counts from zero; one that ended is missed, and the
// live view's threads live as long as the view).
double CpuBetween(const ThreadTimes& before, const ThreadTimes& after) {
    unsigned long long ns = 0;
    for (const auto& [tid, t] : after) {
        const auto it = before.find(tid);
        const unsigned long long t0 = it == before.end() ? 0 : it->second;
        if (t >= t0) ns += t - t0;
    }
    return double(ns) * 1e-9;
}

bool Run(const QString& program, const QStringList& args, QString* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return false;
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return true;
}

struct Figures {
    double cpu_ms = 0;  // per shown frame
    double shown = 0;   // per delivered
};
struct Row {
    QSize view;
    Figures whole, chain, source;
    double floor_ms = 0, paint_ms = 0;
};

// The real program, its statistics lines read as they come.
class Mivo {
public:
    bool Start(const QString& display, const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("USERPROFILE"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(env);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { Read(); });
        process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/Mivo"),
                       {QStringLiteral("--simulated-camera"), QStringLiteral("--frame-statistics")});
        return process_.waitForStarted(10000);
    }
    void Stop() {
        process_.terminate();
        if (!process_.waitForFinished(10000)) process_.kill();
    }
    qint64 Pid() const { return process_.processId(); }
    quint64 delivered = 0, shown = 0;
    QSize view;

private:
    void Read() {
        static const QRegularExpression line(QStringLiteral("frames delivered=(\\d+) shown=(\\d+) view=(\\d+)x(\\d+)"));
        while (process_.canReadLine()) {
            const auto m = line.match(QString::fromUtf8(process_.readLine()));
            if (!m.hasMatch()) continue;
            delivered = m.captured(1).toULongLong();
            shown = m.captured(2).toULongLong();
            view = QSize(m.captured(3).toInt(), m.captured(4).toInt());
        }
    }
    QProcess process_;
};

QString Xdo(const QStringList& args) {
    QString out;
    Run(QStringLiteral("xdotool"), args, &out);
    return out;
}

// Mivo's whole cost at every size for one format; the view sizes it showed.
std::vector<Row> MeasureWhole(const QString& display, const Format& format) {
    std::vector<Row> rows;
    QTemporaryDir home;
    Mivo mivo;
    if (!mivo.Start(display, home.path())) return rows;
    qputenv("DISPLAY", display.toUtf8());
    QString window;
    for (int i = 0; i < 60 && window.isEmpty(); ++i) {
        RunEvents(500);
        window = Xdo({"search", "--onlyvisible", "--name", "Mivo-CAM"}).section(QLatin1Char('\n'), 0, 0);
    }
    if (window.isEmpty()) {
        std::fprintf(stderr, "bench_whole: Mivo's window did not appear\n");
        mivo.Stop();
        return rows;
    }
    RunEvents(1000);
    Xdo({"mousemove", "--window", window, "40", "45", "click", "1"});  // Connect
    RunEvents(2500);
    Xdo({"mousemove", "--window", window, "75", "8", "click", "1"});  // Settings
    RunEvents(700);
    Xdo({"key", "Down", "Down", "Return"});  // Video Format...
    RunEvents(1500);
    Xdo({"type", "--delay", "30", format.caption});
    Xdo({"key", "Return"});
    // A new format starts the background trial of every compressor: over
    // before measuring.
    RunEvents(8000);
    for (const char* key : kSizeKeys) {
        Xdo({"windowfocus", window});
        Xdo({"key", key});
        RunEvents(1500);  // the new size settles
        const quint64 d0 = mivo.delivered, s0 = mivo.shown;
        const ThreadTimes c0 = ThreadCpu(mivo.Pid());
        RunEvents(seconds * 1000 + 50);
        const double cpu = CpuBetween(c0, ThreadCpu(mivo.Pid()));
        const quint64 d = mivo.delivered - d0, s = mivo.shown - s0;
        Row row;
        row.view = mivo.view;
        // Both counts come from one statistics line at each end; a frame
        // delivered just before the last line and painted just after it is
        // in flight, not dropped: one frame is allowed for (at 15 fps and
        // 3 s, one frame alone is 2 %).
        row.whole = {s ? cpu * 1000 / double(s) : 0, d ? std::min(1.0, double(s + 1) / double(d)) : 0};
        rows.push_back(row);
    }
    mivo.Stop();
    return rows;
}


GstElement* CameraElement() {
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
    gst_device_monitor_start(monitor);
    GList* list = gst_device_monitor_get_devices(monitor);
    GstElement* src = list ? gst_device_create_element(GST_DEVICE(list->data), nullptr) : nullptr;
    g_list_free_full(list, gst_object_unref);
    gst_device_monitor_stop(monitor);
    gst_object_unref(monitor);
    return src;
}

std::string SourceCaps(const Format& f) {
    char caps[160];
    std::snprintf(caps, sizeof caps, "%s,width=%d,height=%d,framerate=%d/1", f.jpeg ? "image/jpeg" : "video/x-raw,format=YUY2",
                  f.width, f.height, f.fps);
    return caps;
}

// camera ! caps ! <tail>, run for `seconds` after a second's start; the
// frames counted by a probe on the tail's last element's sink pad.
Figures RunPipeline(const Format& format, const std::string& tail, const char* counted) {
    GstElement* pipeline = gst_pipeline_new("chain");
    GstElement* src = CameraElement();
    GError* error = nullptr;
    GstElement* rest = gst_parse_bin_from_description(("capsfilter caps=" + SourceCaps(format) + " ! " + tail).c_str(),
                                                      TRUE, &error);
    if (!src || !rest) {
        std::fprintf(stderr, "bench_whole: %s\n", error ? error->message : "no camera");
        return {};
    }
    gst_bin_add_many(GST_BIN(pipeline), src, rest, nullptr);
    gst_element_link(src, rest);
    std::atomic<int> frames{0};
    GstElement* sink = gst_bin_get_by_name(GST_BIN(rest), counted);
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER,
                      [](GstPad*, GstPadProbeInfo*, gpointer n) {
                          ++*static_cast<std::atomic<int>*>(n);
                          return GST_PAD_PROBE_OK;
                      },
                      &frames, nullptr);
    gst_object_unref(pad);
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    RunEvents(1000);
    const int start = frames;
    const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    RunEvents(seconds * 1000);
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const int n = frames - start;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return {n ? cpu * 1000 / n : 0, 1.0};
}

Figures MeasureChain(const Format& format, QSize view) {
    char tail[300];
    std::snprintf(tail, sizeof tail,
                  "%svideoconvert ! videoscale ! video/x-raw,width=%d,height=%d ! ximagesink name=sink sync=false",
                  format.jpeg ? "jpegdec ! " : "", view.width(), view.height());
    return RunPipeline(format, tail, "sink");
}

// The simulated camera's own cost of making a frame: its element into a
// fakesink, nothing else (per frame made).
Figures MeasureSource(const Format& format) {
    return RunPipeline(format, "fakesink name=sink sync=false", "sink");
}

// Painting a frame of the view's size 1:1 into a picture of the same size
// and format, as Qt paints the frame into the window's backing store; ms of
// this thread's CPU per frame.
double MeasurePaint(QSize view) {
    if (view.isEmpty()) return 0;
    QImage frame(view, QImage::Format_RGB32), store(view, QImage::Format_RGB32);
    frame.fill(0xff808080u);
    store.fill(Qt::black);
    int n = 0;
    const double cpu0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < 300 || n < 30) {
        QPainter p(&store);
        p.drawImage(QRect(QPoint(0, 0), view), frame);
        ++n;
    }
    return (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0) * 1000 / n;
}

// A few seconds of the camera's own frames, as they come.
std::vector<QByteArray> CameraFrames(const Format& format, int count) {
    std::vector<QByteArray> frames;
    std::mutex mutex;
    GstElement* pipeline = gst_pipeline_new("frames");
    GstElement* src = CameraElement();
    GError* error = nullptr;
    GstElement* rest = gst_parse_bin_from_description(
        ("capsfilter caps=" + SourceCaps(format) + " ! appsink name=sink sync=false").c_str(), TRUE, &error);
    if (!src || !rest) return frames;
    gst_bin_add_many(GST_BIN(pipeline), src, rest, nullptr);
    gst_element_link(src, rest);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(rest), "sink");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    while (int(frames.size()) < count) {
        GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 2 * GST_SECOND);
        if (!sample) break;
        GstMapInfo map;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            frames.emplace_back(reinterpret_cast<const char*>(map.data), int(map.size));
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return frames;
}

// The least a viewer must do per frame: ms of this thread's CPU.
double MeasureFloor(const Format& format, const std::vector<QByteArray>& frames, QSize view) {
    if (frames.empty() || view.isEmpty()) return 0;
    JpegFrameDecoder decoder;
    ViewScaler scaler;
    QImage converted(view, QImage::Format_RGB32), window(view, QImage::Format_RGB32);
    int n = 0;
    const double cpu0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < seconds * 1000 / 2 || n < int(frames.size())) {
        const QByteArray& frame = frames[std::size_t(n) % frames.size()];
        const auto* data = reinterpret_cast<const std::uint8_t*>(frame.constData());
        if (format.jpeg) {
            decoder.DecodeForView(data, std::size_t(frame.size()), converted);  // decode + conversion
        } else {
            FramePlanes planes;
            planes.data[0] = data;
            planes.stride[0] = format.width * 2;
            scaler.Scale(FrameLayout::Yuy2, planes, {format.width, format.height}, YuvMatrix::Bt601, converted);
        }
        std::memcpy(window.bits(), converted.constBits(), std::size_t(converted.sizeInBytes()));
        ++n;
    }
    return (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0) * 1000 / n;
}

// How busy the machine was: the first three fields of /proc/loadavg.
QString LoadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromUtf8(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

void PrintRow(const Format& format, const Row& r) {
    const double xChain = r.chain.cpu_ms > 0 ? r.whole.cpu_ms / r.chain.cpu_ms : 0;
    const double xFloor = r.floor_ms > 0 ? r.whole.cpu_ms / r.floor_ms : 0;
    const bool met = r.whole.cpu_ms > 0 && xChain > 0 && xChain <= kChainGoal && xFloor > 0 && xFloor <= kFloorGoal &&
                     r.whole.shown >= kShownGoal;
    char name[80];
    std::snprintf(name, sizeof name, "whole %s in %dx%d", format.name, r.view.width(), r.view.height());
    std::printf("%-36s %6.3f %8.2f %8.2f %6.2f %8.2f %6.2f %7.2f %7.2f %s\n", name, r.whole.shown, r.whole.cpu_ms,
                r.chain.cpu_ms, xChain, r.floor_ms, xFloor, r.source.cpu_ms, r.paint_ms, met ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<int> formats{0, 1, 2};
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds")) seconds = std::max(1, args[i + 1].toInt());
        if (args[i] == QLatin1String("--formats")) {
            formats.clear();
            for (const QString& f : args[i + 1].split(QLatin1Char(','))) formats.push_back(std::clamp(f.toInt(), 0, 2));
        }
    }
    for (const char* tool : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            std::printf("bench_whole: %s is not installed; nothing measured\n", tool);
            return 0;
        }
    gst_init(&argc, &argv);
    EnableSimulatedCamera();
    // An X server of our own: the display number it chose comes on a pipe.
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
    if (!xvfb.waitForReadyRead(10000)) {
        std::fprintf(stderr, "bench_whole: Xvfb did not start\n");
        return 1;
    }
    const QString display = QStringLiteral(":") + QString::fromUtf8(xvfb.readAllStandardOutput()).trimmed();
    std::printf("Whole program under Xvfb %s, %d s a measurement. CPU ms per frame: Mivo per shown frame (every\n"
                "thread), the plain chain into ximagesink, the floor (scaled decode, one conversion, one copy);\n"
                "carried by whole and chain, not by the floor: the camera's making of a frame (source) and\n"
                "painting the frame 1:1 (paint). Goals: x chain <= %.1f, x floor <= %.1f, shown per\n"
                "delivered >= %.2f. Load average at the start: %s\n",
                qPrintable(display), seconds, kChainGoal, kFloorGoal, kShownGoal, qPrintable(LoadAverage()));
    std::printf("%-36s %6s %8s %8s %6s %8s %6s %7s %7s\n", "", "shown", "whole", "chain", "x", "floor", "x", "source",
                "paint");
    for (int fi : formats) {
        const Format& format = kFormats[fi];
        std::vector<Row> rows = MeasureWhole(display, format);
        const std::vector<QByteArray> frames = CameraFrames(format, format.fps);
        const Figures source = MeasureSource(format);
        for (Row& r : rows) {
            if (r.view.isEmpty()) continue;
            r.source = source;
            r.paint_ms = MeasurePaint(r.view);
            r.chain = MeasureChain(format, r.view);
            r.floor_ms = MeasureFloor(format, frames, r.view);
            PrintRow(format, r);
        }
        std::fflush(stdout);
    }
    std::printf("Load average at the end: %s\n", qPrintable(LoadAverage()));
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return 0;
}
