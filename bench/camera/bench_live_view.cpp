// Live view at 1920 x 1080, 30 frames per second, from the simulated camera:
// frames shown per frame delivered and CPU time per shown frame of the camera
// component, against a bare pipeline from the same source into an appsink,
// measured in the same run. Goals: shown/delivered >= 0.99, overhead <= 1.3.
#include "CameraState.h"
#include "GstHandles.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

#include <gst/app/gstappsink.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>

using namespace mivo;

namespace {

constexpr int kSeconds = 5;

double ProcessCpu_s() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void RunEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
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
        const double cpu0 = ProcessCpu_s();
        RunEvents(kSeconds * 1000);
        const double cpu = ProcessCpu_s() - cpu0;
        const int n = frames - start;
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        state.counters["frames"] = n;
        state.counters["cpu_ms_per_frame"] = n ? cpu * 1000 / n : 0;
    }
    gst_device_monitor_stop(monitor.get());
}

// The camera component: engine, frame slot, video widget painting every frame.
void BM_ComponentLiveView(benchmark::State& state) {
    for (auto _ : state) {
        QWidget window;
        window.resize(1920, 1080);
        auto* camera = new TVideoCameraDS(&window);
        camera->setGeometry(0, 0, 960, 540);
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
        const double cpu0 = ProcessCpu_s();
        RunEvents(kSeconds * 1000);
        const double cpu = ProcessCpu_s() - cpu0;
        const double delivered = double(slot.Stored() - stored0);
        const double shown = double(camera->VideoWindow->FramesShown() - shown0);
        camera->DeviceDisConnect();
        state.counters["frames"] = delivered;
        state.counters["shown_per_delivered"] = delivered ? shown / delivered : 0;
        state.counters["cpu_ms_per_frame"] = shown ? cpu * 1000 / shown : 0;
    }
}

BENCHMARK(BM_BarePipeline)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ComponentLiveView)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EnableSimulatedCamera();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
