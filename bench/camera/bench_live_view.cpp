// The live view of the simulated camera against what a user would otherwise
// run, measured in one run: frames shown per frame delivered and CPU per shown
// frame (every thread of the process).
//
//  - source: the camera's element into an appsink, nothing else (the floor
//    under any viewer);
//  - standard chain: the usual GStreamer viewer with default element settings,
//    source ! [jpegdec] ! videoconvert ! videoscale ! BGRx at the view's size
//    ! appsink;
//  - live view: the camera component (engine, hand-over to the user-interface
//    thread, painting) at the view's size.
//
// Sources: MJPEG 1920 x 1080 at 30 and 2592 x 1944 at 15, YUY2 1920 x 1080 at
// 30; views 400 x 300 (the main window's) and 960 x 540. Goals: shown per
// delivered >= 0.99; live view <= 0.6 x the standard chain for MJPEG, <= 0.3 x
// for YUY2. The engine's own YUY2 converter alone (in process, at both view
// sizes, and a 4:2:2 planar frame up to 1440 x 1080) <= 2.5 x a memcpy of
// the source frame. Recording 1920 x 1080 MJPEG
// with no compressor: written per delivered >= 0.99, its CPU per frame printed
// against the live view alone.
#include "CameraBench.h"
#include "CompressorDlg.h"
#include "GstHandles.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"
#include "ViewScaler.h"

#include <gst/app/gstappsink.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace mivo;
using bench::ProcessCpu_s;
using bench::RunEvents;

namespace {

constexpr int kSeconds = 5;
constexpr double kShownGoal = 0.99;
constexpr double kMjpegGoal = 0.6;
constexpr double kYuy2Goal = 0.3;
constexpr double kConverterGoal = 2.5;
constexpr double kWrittenGoal = 0.99;

struct Source {
    const char* name;
    VideoFormat format;
};
const Source kSources[] = {
    {"MJPEG 1920 x 1080 @ 30", {"image/jpeg", "", 1920, 1080, 30, 1}},
    {"MJPEG 2592 x 1944 @ 15", {"image/jpeg", "", 2592, 1944, 15, 1}},
    {"YUY2 1920 x 1080 @ 30", {"video/x-raw", "YUY2", 1920, 1080, 30, 1}},
};
const QSize kViews[] = {{400, 300}, {960, 540}};
// The converter alone also at the larger window sizes.
const QSize kConverterViews[] = {{400, 300}, {960, 540}, {1024, 768}, {1440, 1080}};

struct Figures {
    double shown = 0;   // per delivered
    double cpu_ms = 0;  // per shown frame
    double ms = 0;      // in-process work: per frame
};
// By source, then by row name.
std::map<int, std::map<std::string, Figures>>& Results() {
    static std::map<int, std::map<std::string, Figures>> results;
    return results;
}
std::string ViewName(QSize v) { return std::to_string(v.width()) + " x " + std::to_string(v.height()); }

gst::Caps SourceCaps(const VideoFormat& f) {
    GstCaps* caps = gst_caps_new_simple(f.mediaType.toUtf8().constData(), "width", G_TYPE_INT, f.width, "height",
                                        G_TYPE_INT, f.height, "framerate", GST_TYPE_FRACTION, f.fps_num, f.fps_den,
                                        nullptr);
    if (!f.pixelFormat.isEmpty())
        gst_caps_set_simple(caps, "format", G_TYPE_STRING, f.pixelFormat.toUtf8().constData(), nullptr);
    return gst::Caps(caps);
}

// The camera's element ! capsfilter(source format) ! <rest> ! appsink, run
// for kSeconds; CPU per frame that reached the appsink.
Figures RunChain(const VideoFormat& format, const std::string& rest) {
    gst::DeviceMonitor monitor(gst_device_monitor_new());
    gst_device_monitor_add_filter(monitor.get(), "Video/Source", nullptr);
    gst_device_monitor_start(monitor.get());
    GList* list = gst_device_monitor_get_devices(monitor.get());
    gst::Device device = gst::Retain(list ? GST_DEVICE(list->data) : nullptr);
    g_list_free_full(list, gst_object_unref);
    gst_device_monitor_stop(monitor.get());
    if (!device) return {};
    gst::Element pipeline = gst::Retain(gst_pipeline_new("chain"));
    GstElement* src = gst_device_create_element(device.get(), nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    g_object_set(filter, "caps", SourceCaps(format).get(), nullptr);
    GError* error = nullptr;
    const std::string description = rest.empty() ? "appsink name=sink" : rest + " ! appsink name=sink";
    GstElement* tail = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    if (!tail) {
        std::fprintf(stderr, "%s: %s\n", description.c_str(), error ? error->message : "?");
        if (error) g_error_free(error);
        return {};
    }
    gst_bin_add_many(GST_BIN(pipeline.get()), src, filter, tail, nullptr);
    gst_element_link_many(src, filter, tail, nullptr);
    gst::Element sink(gst_bin_get_by_name(GST_BIN(tail), "sink"));
    g_object_set(sink.get(), "max-buffers", 1u, "drop", TRUE, "sync", FALSE, nullptr);
    std::atomic<int> frames{0};
    GstAppSinkCallbacks cb{};
    cb.new_sample = [](GstAppSink* s, gpointer n) {
        gst::Sample sample(gst_app_sink_pull_sample(s));
        ++*static_cast<std::atomic<int>*>(n);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink.get()), &cb, &frames, nullptr);
    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    RunEvents(1000);  // the first frames (and the camera's JPEG loop) are made
    const int start = frames;
    const double cpu0 = ProcessCpu_s();
    RunEvents(kSeconds * 1000);
    const double cpu = ProcessCpu_s() - cpu0;
    const int n = frames - start;
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    return {1.0, n ? cpu * 1000 / n : 0, 0};
}

// range(0): source index.
void BM_Source(benchmark::State& state) {
    const int source = int(state.range(0));
    for (auto _ : state) Results()[source]["source"] = RunChain(kSources[source].format, "");
    state.counters["cpu_ms_per_frame"] = Results()[source]["source"].cpu_ms;
}

// range(0): source index, range(1): view index.
void BM_StandardChain(benchmark::State& state) {
    const Source& s = kSources[state.range(0)];
    const QSize view = kViews[state.range(1)];
    const bool jpeg = s.format.mediaType == QLatin1String("image/jpeg");
    const std::string rest = std::string(jpeg ? "jpegdec ! " : "") +
                             "videoconvert ! videoscale ! video/x-raw,format=BGRx,width=" +
                             std::to_string(view.width()) + ",height=" + std::to_string(view.height());
    Figures f;
    for (auto _ : state) f = RunChain(s.format, rest);
    Results()[int(state.range(0))]["standard " + ViewName(view)] = f;
    state.counters["cpu_ms_per_frame"] = f.cpu_ms;
}

// The camera component at the view's size; records into a file when
// `record` (no compressor). CPU per shown frame, or per written frame when
// recording; shown (or written) per delivered.
Figures RunComponent(const VideoFormat& format, QSize view, bool record, benchmark::State& state) {
    QWidget window;
    window.resize(1280, 800);
    auto* camera = new TVideoCameraDS(&window);
    camera->setGeometry(0, 0, view.width(), view.height());
    window.show();
    camera->SearchDevicesAgain();
    if (!camera->DeviceConnect() || !camera->ApplyVideoFormat(format)) {
        state.SkipWithError("cannot connect the simulated camera");
        return {};
    }
    // The component tries every compressor at a new format in the background
    // (trial recordings of generated frames); they are over before measuring:
    // the compressor dialog lists its compressors once they are.
    camera->Answers.CompressorFilter = [](TCompressorFilterDlg& dlg) { dlg.reject(); };
    camera->VideoCompressDlg();
    camera->Answers.CompressorFilter = nullptr;
    QTemporaryDir dir;
    camera->SetCompressorIndex(0);
    if (record && !camera->VideoCaptureAvi(dir.filePath(QStringLiteral("bench.avi")))) {
        state.SkipWithError("cannot record");
        return {};
    }
    RunEvents(1000);
    FrameSlot& slot = camera->Engine().Frames();
    const std::uint64_t stored0 = slot.Stored(), shown0 = camera->VideoWindow->FramesShown();
    const RecordingCounters rec0 = camera->Engine().Recorded();
    const double cpu0 = ProcessCpu_s();
    RunEvents(kSeconds * 1000);
    const double cpu = ProcessCpu_s() - cpu0;
    const RecordingCounters rec = camera->Engine().Recorded();
    double delivered = double(slot.Stored() - stored0);
    double shown = double(camera->VideoWindow->FramesShown() - shown0);
    if (record) {
        delivered = double(rec.delivered - rec0.delivered);
        shown = double(rec.written - rec0.written);
        camera->VideoCaptureAviStop();
    }
    camera->DeviceDisConnect();
    return {delivered ? shown / delivered : 0, shown ? cpu * 1000 / shown : 0, 0};
}

void BM_LiveView(benchmark::State& state) {
    const Source& s = kSources[state.range(0)];
    const QSize view = kViews[state.range(1)];
    Figures f;
    for (auto _ : state) f = RunComponent(s.format, view, false, state);
    Results()[int(state.range(0))]["live view " + ViewName(view)] = f;
    state.counters["shown_per_delivered"] = f.shown;
    state.counters["cpu_ms_per_frame"] = f.cpu_ms;
}

void BM_Recording(benchmark::State& state) {
    Figures f;
    for (auto _ : state) f = RunComponent(kSources[0].format, kViews[0], true, state);
    Results()[0]["recording"] = f;
    state.counters["written_per_delivered"] = f.shown;
    state.counters["cpu_ms_per_frame"] = f.cpu_ms;
}

// A YUY2 1920 x 1080 frame with fine dark marks, as the camera's.
const std::vector<std::uint8_t>& Yuy2Frame() {
    static const std::vector<std::uint8_t> frame = [] {
        std::vector<std::uint8_t> f(std::size_t(1920) * 2 * 1080);
        for (std::size_t i = 0; i < f.size(); i += 2) {
            f[i] = (i / 2) % 15 == 7 ? 35 : 225;
            f[i + 1] = i % 4 ? 138 : 120;
        }
        return f;
    }();
    return frame;
}

void BM_Memcpy(benchmark::State& state) {
    const auto& frame = Yuy2Frame();
    std::vector<std::uint8_t> copy(frame.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.data(), frame.size());
        benchmark::ClobberMemory();
    }
}

// A 4:2:2 planar 1920 x 1080 frame with the same marks: what an MJPEG
// camera's frame decodes to before the view's scaler.
struct PlanarFrame {
    std::vector<std::uint8_t> y, u, v;
};
const PlanarFrame& I422Frame() {
    static const PlanarFrame frame = [] {
        PlanarFrame f;
        f.y.resize(std::size_t(1920) * 1080);
        f.u.assign(std::size_t(960) * 1080, 120);
        f.v.assign(std::size_t(960) * 1080, 138);
        for (std::size_t i = 0; i < f.y.size(); ++i) f.y[i] = (i % 1920) % 15 == 7 ? 35 : 225;
        return f;
    }();
    return frame;
}

// range(0): source (0 YUY2, 1 planar 4:2:2), range(1): view index, range(2):
// path (0 plain, 1 AVX2).
void BM_Converter(benchmark::State& state) {
    ViewScaler scaler(state.range(2) ? ScalerPath::Avx2 : ScalerPath::Plain);
    if (state.range(2) && scaler.Path() != ScalerPath::Avx2) {
        state.SkipWithError("no AVX2 here");
        return;
    }
    QImage view(kConverterViews[state.range(1)], QImage::Format_RGB32);
    FramePlanes planes;
    FrameLayout layout = FrameLayout::Yuy2;
    if (state.range(0) == 0) {
        planes.data[0] = Yuy2Frame().data();
        planes.stride[0] = 1920 * 2;
    } else {
        const PlanarFrame& f = I422Frame();
        layout = FrameLayout::I422;
        planes.data[0] = f.y.data();
        planes.data[1] = f.u.data();
        planes.data[2] = f.v.data();
        planes.stride[0] = 1920;
        planes.stride[1] = planes.stride[2] = 960;
    }
    for (auto _ : state) {
        scaler.Scale(layout, planes, {1920, 1080}, YuvMatrix::Bt709, view);
        benchmark::ClobberMemory();
    }
}

// Google Benchmark's time per iteration, kept for the table.
class TimeKeeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Named without the "/min_time:..." that Google Benchmark appends.
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                times[r.benchmark_name().substr(0, r.benchmark_name().find("/min_time"))] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // in the benchmark's unit (ms here)
};
TimeKeeper* keeper = nullptr;

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Converter)
    ->ArgNames({"source", "view", "avx2"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3);
BENCHMARK(BM_Source)->ArgName("source")->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_StandardChain)
    ->ArgNames({"source", "view"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_LiveView)
    ->ArgNames({"source", "view"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_Recording)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void Row(const std::string& name, const Figures& f, double base, const char* goalText, bool met, bool judged) {
    const double ratio = base > 0 ? f.cpu_ms / base : 0;
    std::printf("%-44s %7.3f %9.3f %8.3f %7s %6s\n", name.c_str(), f.shown, f.cpu_ms, ratio, goalText,
                judged ? (met ? "met" : "MISSED") : "-");
}

void PrintTable() {
    auto& r = Results();
    std::printf("\nLive view, %d s each: shown per delivered, CPU ms per shown frame (whole process),\n"
                "ratio to the standard chain at the same view\n",
                kSeconds);
    std::printf("%-44s %7s %9s %8s %7s %6s\n", "", "shown", "cpu ms", "x std", "goal", "");
    for (int s = 0; s < int(std::size(kSources)); ++s) {
        if (!r.count(s)) continue;
        auto& rows = r[s];
        const bool jpeg = s < 2;
        std::printf("-- %s\n", kSources[s].name);
        if (rows.count("source")) Row("  source into an appsink (floor)", rows["source"], 0, "-", false, false);
        for (const QSize& v : kViews) {
            const std::string view = ViewName(v);
            const Figures standard = rows["standard " + view];
            Row("  standard chain at " + view, standard, 0, "-", false, false);
            if (!rows.count("live view " + view)) continue;
            const Figures live = rows["live view " + view];
            const double goal = jpeg ? kMjpegGoal : kYuy2Goal;
            const bool met = live.shown >= kShownGoal && standard.cpu_ms > 0 && live.cpu_ms <= goal * standard.cpu_ms;
            Row("  live view at " + view, live, standard.cpu_ms, jpeg ? "0.6" : "0.3", met, true);
        }
    }
    if (keeper && keeper->times.count("BM_Memcpy")) {
        const double copy = keeper->times["BM_Memcpy"];
        std::printf("-- 1920 x 1080 frames of 4 MB (YUY2, and planar 4:2:2 as an MJPEG frame decodes), in process:\n"
                    "   ms per frame, ratio to the memcpy; the AVX2 path is the one the program takes\n");
        std::printf("%-44s %7s %9.3f %8.3f %7s %6s\n", "  memcpy of the frame (floor)", "-", copy, 1.0, "-", "-");
        const bool avx2 = Avx2Available();
        for (int source = 0; source < 2; ++source)
            for (int v = 0; v < int(std::size(kConverterViews)); ++v)
                for (int path = 0; path < 2; ++path) {
                    const std::string name = "BM_Converter/source:" + std::to_string(source) +
                                             "/view:" + std::to_string(v) + "/avx2:" + std::to_string(path);
                    if (!keeper->times.count(name)) continue;
                    const double ms = keeper->times[name];
                    const bool judged = path == (avx2 ? 1 : 0);
                    const std::string row = std::string("  converter ") + (source ? "4:2:2" : "YUY2") + " to " +
                                            ViewName(kConverterViews[v]) + (path ? ", AVX2" : ", plain");
                    std::printf("%-44s %7s %9.3f %8.3f %7s %6s\n", row.c_str(), "-", ms, ms / copy,
                                judged ? "2.5" : "-", judged ? (ms <= kConverterGoal * copy ? "met" : "MISSED") : "-");
                }
    }
    if (r.count(0) && r[0].count("recording")) {
        const Figures rec = r[0]["recording"], live = r[0]["live view 400 x 300"];
        std::printf("-- recording MJPEG 1920 x 1080 with no compressor, view 400 x 300: written per delivered,\n"
                    "   CPU ms per written frame, ratio to the live view alone\n");
        std::printf("%-44s %7.3f %9.3f %8.3f %7s %6s\n", "  recording", rec.shown, rec.cpu_ms,
                    live.cpu_ms > 0 ? rec.cpu_ms / live.cpu_ms : 0, "0.99", rec.shown >= kWrittenGoal ? "met" : "MISSED");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EnableSimulatedCamera();
    benchmark::Initialize(&argc, argv);
    TimeKeeper reporter;
    keeper = &reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
