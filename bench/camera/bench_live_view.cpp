// Live view at 1920 x 1080, 30 frames per second, from the simulated camera:
// frames shown per frame delivered and CPU time per shown frame of the camera
// component, against a bare pipeline from the same source into an appsink,
// measured in the same run. Goals: shown/delivered >= 0.99, CPU <= 1.3 x the
// bare pipeline's.
//
// The component is measured at the size the main window gives the live
// picture (400 x 300) and at a larger view (960 x 540). The CPU of the
// user-interface thread (taking frames, painting) is printed apart from the
// rest (GStreamer's threads: the source, the conversion to the display size).
#include "CameraBench.h"
#include "CameraState.h"
#include "GstHandles.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

#include <gst/app/gstappsink.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>

using namespace mivo;
using bench::ProcessCpu_s;
using bench::RunEvents;
using bench::ThreadCpu_s;

namespace {

constexpr int kSeconds = 5;
constexpr double kShownGoal = 0.99;
constexpr double kCpuGoal = 1.3;

struct Figures {
    double frames = 0;   // delivered
    double shown = 0;    // shown per delivered
    double cpu_ms = 0;   // per shown frame, whole process
    double ui_ms = 0;    // per shown frame, user-interface thread
};
std::map<std::string, Figures>& Results() {
    static std::map<std::string, Figures> results;
    return results;
}

VideoFormat FullHd() { return {"video/x-raw", "YUY2", 1920, 1080, 30, 1}; }

// The bare pipeline: the simulated camera's element into an appsink.
void BM_BarePipeline(benchmark::State& state) {
    gst::DeviceMonitor monitor(gst_device_monitor_new());
    gst_device_monitor_add_filter(monitor.get(), "Video/Source", nullptr);
    gst_device_monitor_start(monitor.get());
    GList* list = gst_device_monitor_get_devices(monitor.get());
    gst::Device device = gst::Retain(list ? GST_DEVICE(list->data) : nullptr);
    g_list_free_full(list, gst_object_unref);
    for (auto _ : state) {
        gst::Element pipeline = gst::Retain(gst_pipeline_new("bare"));
        GstElement* src = gst_device_create_element(device.get(), nullptr);
        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        gst::Caps caps(gst_caps_from_string("video/x-raw,format=YUY2,width=1920,height=1080,framerate=30/1"));
        g_object_set(sink, "caps", caps.get(), "max-buffers", 1u, "drop", TRUE, "sync", FALSE, nullptr);
        std::atomic<int> frames{0};
        GstAppSinkCallbacks cb{};
        cb.new_sample = [](GstAppSink* s, gpointer n) {
            gst::Sample sample(gst_app_sink_pull_sample(s));
            ++*static_cast<std::atomic<int>*>(n);
            return GST_FLOW_OK;
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &cb, &frames, nullptr);
        gst_bin_add_many(GST_BIN(pipeline.get()), src, sink, nullptr);
        gst_element_link(src, sink);
        gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
        RunEvents(500);
        const int start = frames;
        const double cpu0 = ProcessCpu_s(), ui0 = ThreadCpu_s();
        RunEvents(kSeconds * 1000);
        const double cpu = ProcessCpu_s() - cpu0, ui = ThreadCpu_s() - ui0;
        const int n = frames - start;
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        Figures f{double(n), 1.0, n ? cpu * 1000 / n : 0, n ? ui * 1000 / n : 0};
        Results()["bare"] = f;
        state.counters["frames"] = f.frames;
        state.counters["cpu_ms_per_frame"] = f.cpu_ms;
    }
    gst_device_monitor_stop(monitor.get());
}

// The camera component: engine, frame slot, video widget painting every
// frame. state.range(0) x range(1): the size of the live picture.
void BM_ComponentLiveView(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 800);
        auto* camera = new TVideoCameraDS(&window);
        camera->setGeometry(0, 0, width, height);
        window.show();
        camera->ReSerachDevice();
        if (!camera->DeviceConnect() || !camera->ApplyVideoFormat(FullHd())) {
            state.SkipWithError("cannot connect the simulated camera");
            return;
        }
        RunEvents(500);
        FrameSlot& slot = camera->Engine().Frames();
        const std::uint64_t stored0 = slot.Stored();
        const std::uint64_t shown0 = camera->VideoWindow->FramesShown();
        const double cpu0 = ProcessCpu_s(), ui0 = ThreadCpu_s();
        RunEvents(kSeconds * 1000);
        const double cpu = ProcessCpu_s() - cpu0, ui = ThreadCpu_s() - ui0;
        const double delivered = double(slot.Stored() - stored0);
        const double shown = double(camera->VideoWindow->FramesShown() - shown0);
        camera->DeviceDisConnect();
        Figures f{delivered, delivered ? shown / delivered : 0, shown ? cpu * 1000 / shown : 0,
                  shown ? ui * 1000 / shown : 0};
        Results()[std::to_string(width) + " x " + std::to_string(height)] = f;
        state.counters["frames"] = f.frames;
        state.counters["shown_per_delivered"] = f.shown;
        state.counters["cpu_ms_per_frame"] = f.cpu_ms;
    }
}

BENCHMARK(BM_BarePipeline)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ComponentLiveView)
    ->ArgNames({"width", "height"})
    ->Args({400, 300})
    ->Args({960, 540})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void PrintTable() {
    auto& r = Results();
    if (!r.count("bare")) return;  // a filter left the baseline out
    const Figures base = r["bare"];
    std::printf("\nLive view of the simulated camera, 1920 x 1080 YUY2 at 30 frames per second, %d s each\n", kSeconds);
    std::printf("%-36s %7s %9s %9s %8s %7s %6s\n", "", "shown", "cpu ms", "ui ms", "x base", "goal", "");
    std::printf("%-36s %7s %9.3f %9.3f %8.3f %7s %6s\n", "bare pipeline into an appsink (base)", "-", base.cpu_ms,
                base.ui_ms, 1.0, "-", "-");
    for (const auto& [name, f] : r) {
        if (name == "bare") continue;
        const double ratio = base.cpu_ms > 0 ? f.cpu_ms / base.cpu_ms : 0;
        const bool met = f.shown >= kShownGoal && ratio <= kCpuGoal;
        std::printf("%-36s %7.3f %9.3f %9.3f %8.3f %7s %6s\n", ("live view at " + name).c_str(), f.shown, f.cpu_ms,
                    f.ui_ms, ratio, "1.3", met ? "met" : "MISSED");
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithSimulatedCamera(argc, argv, PrintTable); }
