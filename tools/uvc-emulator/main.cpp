// mivo-uvc-emulator: runs a program with an emulated UVC microscope camera
// present (udev, sysfs, /dev/video0, /dev/video1, /dev/input/eventN), built
// on umockdev. Prints nothing on stdout; its own complaints go to stderr.
//
//   mivo-uvc-emulator [OPTIONS] -- COMMAND [ARGS...]
//     --fault "[after MS] WHAT"   plays a fault (see below), MS after the start
//     --second-camera VVVV:PPPP   adds a second camera with that USB pair
//     --without-control ID       the camera lacks this control (decimal or 0x hex)
//   mivo-uvc-emulator --send "WHAT"   sends a fault to the running camera
//     (found through $MIVO_EMULATED_CAMERA, which COMMAND inherits)
//
// WHAT is one of: unplug, replug, stall [MS] (no frames, 5000 ms unless
// given), eio (the next DQBUF fails with EIO), cut (the next MJPG frame ends
// half-way), press, release, click (press and release of the snapshot
// button), frames (answers the number of frames sent so far).
#include "Testbed.h"
#include "UvcDevice.h"

#include <QGuiApplication>

#include <gio/gio.h>
#include <glib-unix.h>
#include <linux/input.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace uvcemu {
namespace {

constexpr const char* kSocketVariable = "MIVO_EMULATED_CAMERA";

struct Camera {
    CameraIdentity id;
    std::unique_ptr<UvcDevice> device;
};

struct Emulator {
    UMockdevTestbed* testbed = nullptr;
    std::vector<Camera> cameras;
    std::vector<std::unique_ptr<UvcDevice>> unplugged;  // answer ENODEV to descriptors left open
    int nextVideo = 4;   // videoN of the capture node after a replug
    std::vector<uint32_t> withoutControls;
    GMainLoop* loop = nullptr;
    GPid child = 0;
    int exitStatus = 1;
    bool plugged = true;
    int nextEvent = 10;  // eventN of the button after a replug
};

std::string SelfDir() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
    std::string p(path);
    return p.substr(0, p.rfind('/'));
}

void SendKey(Emulator& e, int value) {
    const Camera& cam = e.cameras.front();
    const std::string node = "/dev/input/event" + std::to_string(cam.id.event);
    const int fd = umockdev_testbed_get_dev_fd(e.testbed, node.c_str());
    if (fd < 0) return;
    input_event ev[2]{};
    gettimeofday(&ev[0].time, nullptr);
    ev[0].type = EV_KEY, ev[0].code = KEY_CAMERA, ev[0].value = value;
    ev[1].time = ev[0].time;
    ev[1].type = EV_SYN, ev[1].code = SYN_REPORT;
    if (write(fd, ev, sizeof ev) != ssize_t(sizeof ev)) perror("mivo-uvc-emulator: button");
}

// Every device of the first camera, parents last (the order of removal).
std::vector<std::string> DevicePaths(const CameraIdentity& id) {
    const std::string usb = UsbDevicePath(id);
    const std::string interface = usb + "/1-" + std::to_string(id.usbPort) + ":1.0";
    return {VideoDevicePath(id, id.firstVideo), VideoDevicePath(id, id.firstVideo + 1), EventDevicePath(id),
            interface + "/input/input" + std::to_string(id.event), interface, StreamingInterfacePath(id), usb};
}

bool AddCamera(Emulator& e, Camera& cam, bool announce) {
    GError* error = nullptr;
    if (!umockdev_testbed_add_from_string(e.testbed, CameraRecord(cam.id).c_str(), &error)) {
        fprintf(stderr, "mivo-uvc-emulator: %s\n", error->message);
        g_error_free(error);
        return false;
    }
    if (announce) {
        const auto paths = DevicePaths(cam.id);
        for (auto it = paths.rbegin(); it != paths.rend(); ++it)
            umockdev_testbed_uevent(e.testbed, ("/sys" + *it).c_str(), "add");
    }
    return true;
}

// Gives a camera its V4L2 device on its current nodes.
bool AttachDevice(Emulator& e, Camera& cam) {
    const std::string root = umockdev_testbed_get_root_dir(e.testbed);
    const std::string node = "/dev/video" + std::to_string(cam.id.firstVideo);
    const std::string meta = "/dev/video" + std::to_string(cam.id.firstVideo + 1);
    cam.device = std::make_unique<UvcDevice>(root + node);
    cam.device->SetStreamingFile(root + "/sys" + StreamingInterfacePath(cam.id) + "/bAlternateSetting");
    for (uint32_t id : e.withoutControls) cam.device->RemoveControl(id);
    GError* error = nullptr;
    if (!cam.device->Attach(e.testbed, node.c_str(), meta.c_str(), &error)) {
        fprintf(stderr, "mivo-uvc-emulator: %s\n", error ? error->message : "cannot attach");
        g_clear_error(&error);
        return false;
    }
    return true;
}

void Unplug(Emulator& e) {
    if (!e.plugged) return;
    e.plugged = false;
    Camera& cam = e.cameras.front();
    cam.device->SetGone(true);
    for (const std::string& p : DevicePaths(cam.id)) umockdev_testbed_uevent(e.testbed, ("/sys" + p).c_str(), "remove");
    // Children first: removing a parent leaves its children's class links
    // behind, and adding the camera again would then fail.
    for (const std::string& p : DevicePaths(cam.id)) umockdev_testbed_remove_device(e.testbed, ("/sys" + p).c_str());
}

void Replug(Emulator& e) {
    if (e.plugged) return;
    Camera& cam = e.cameras.front();
    // The camera comes back under new node numbers, as the kernel gives it
    // while a descriptor of the old node is still open. The old nodes stay
    // with the unplugged device, which answers them ENODEV.
    cam.id.event = e.nextEvent++;
    cam.id.firstVideo = e.nextVideo;
    e.nextVideo += 2;
    if (!AddCamera(e, cam, false)) return;
    e.unplugged.push_back(std::move(cam.device));
    if (!AttachDevice(e, cam)) return;
    e.plugged = true;
    const auto paths = DevicePaths(cam.id);
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        umockdev_testbed_uevent(e.testbed, ("/sys" + *it).c_str(), "add");
}

// Plays one fault; returns the answer for the control socket.
std::string Play(Emulator& e, const std::string& command) {
    char what[32] = "";
    int number = -1;
    sscanf(command.c_str(), "%31s %d", what, &number);
    const std::string w = what;
    UvcDevice& device = *e.cameras.front().device;
    if (w == "unplug") Unplug(e);
    else if (w == "replug") Replug(e);
    else if (w == "stall") device.Stall(number >= 0 ? number : 5000);
    else if (w == "eio") device.FailNextDequeue();
    else if (w == "cut") device.CutNextFrame();
    else if (w == "press") SendKey(e, 1);
    else if (w == "release") SendKey(e, 0);
    else if (w == "click") SendKey(e, 1), SendKey(e, 0);
    else if (w == "frames") return std::to_string(device.FramesSent());
    else return "unknown command";
    return "ok";
}

struct Delayed {
    Emulator* e;
    std::string command;
};

void Schedule(Emulator& e, const std::string& spec) {
    int delay_ms = 0, used = 0;
    if (sscanf(spec.c_str(), "after %d %n", &delay_ms, &used) == 1) {
        auto* d = new Delayed{&e, spec.substr(size_t(used))};
        g_timeout_add_full(
            G_PRIORITY_DEFAULT, guint(delay_ms),
            [](gpointer p) -> gboolean {
                auto* d = static_cast<Delayed*>(p);
                Play(*d->e, d->command);
                return G_SOURCE_REMOVE;
            },
            d, [](gpointer p) { delete static_cast<Delayed*>(p); });
    } else {
        Play(e, spec);
    }
}

// The control socket: one command per connection, one line of answer.
gboolean OnCommand(GSocketService*, GSocketConnection* connection, GObject*, gpointer p) {
    auto* e = static_cast<Emulator*>(p);
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    GDataInputStream* lines = g_data_input_stream_new(in);
    gchar* line = g_data_input_stream_read_line(lines, nullptr, nullptr, nullptr);
    const std::string answer = (line ? Play(*e, line) : std::string("empty")) + "\n";
    g_free(line);
    g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(connection)), answer.data(), answer.size(),
                              nullptr, nullptr, nullptr);
    g_object_unref(lines);
    return TRUE;
}

int Send(const char* command) {
    const char* path = getenv(kSocketVariable);
    if (!path) {
        fprintf(stderr, "mivo-uvc-emulator: %s is not set: no emulated camera runs\n", kSocketVariable);
        return 2;
    }
    GSocketClient* client = g_socket_client_new();
    GSocketAddress* address = g_unix_socket_address_new(path);
    GError* error = nullptr;
    GSocketConnection* c = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address), nullptr, &error);
    int status = 1;
    if (c) {
        const std::string line = std::string(command) + "\n";
        g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(c)), line.data(), line.size(), nullptr,
                                  nullptr, nullptr);
        GDataInputStream* in = g_data_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(c)));
        gchar* answer = g_data_input_stream_read_line(in, nullptr, nullptr, nullptr);
        if (answer) {
            printf("%s\n", answer);
            status = strcmp(answer, "unknown command") == 0 ? 2 : 0;
        }
        g_free(answer);
        g_object_unref(in);
        g_object_unref(c);
    } else {
        fprintf(stderr, "mivo-uvc-emulator: %s\n", error->message);
        g_error_free(error);
    }
    g_object_unref(address);
    g_object_unref(client);
    return status;
}

int Usage() {
    fprintf(stderr,
            "usage: mivo-uvc-emulator [--fault \"[after MS] WHAT\"]... [--second-camera VVVV:PPPP]\n"
            "                         [--without-control ID]... -- COMMAND [ARGS...]\n"
            "       mivo-uvc-emulator --send WHAT\n");
    return 2;
}

}  // namespace
}  // namespace uvcemu

int main(int argc, char** argv) {
    using namespace uvcemu;
    if (argc == 3 && strcmp(argv[1], "--send") == 0) return Send(argv[2]);
    Emulator e;
    std::vector<std::string> faults;
    std::string second;
    int i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        if (a == "--fault") faults.push_back(argv[++i]);
        else if (a == "--second-camera") second = argv[++i];
        else if (a == "--without-control") e.withoutControls.push_back(uint32_t(strtoul(argv[++i], nullptr, 0)));
        else return Usage();
    }
    if (i + 1 >= argc) return Usage();
    char** command = argv + i + 1;

    // The micrometer's numbers need fonts, which need a GUI application: an
    // offscreen one, so the emulator never opens a window. COMMAND gets the
    // platform it was given.
    const char* platform = getenv("QT_QPA_PLATFORM");
    const std::string savedPlatform = platform ? platform : "";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (platform) setenv("QT_QPA_PLATFORM", savedPlatform.c_str(), 1);
    else unsetenv("QT_QPA_PLATFORM");

    e.testbed = umockdev_testbed_new();  // sets UMOCKDEV_DIR for COMMAND
    const std::string root = umockdev_testbed_get_root_dir(e.testbed);
    e.cameras.push_back({CameraIdentity{}, nullptr});
    if (!second.empty()) {
        CameraIdentity other;
        other.vendorId = second.substr(0, second.find(':'));
        other.productId = second.substr(second.find(':') + 1);
        other.vendor = "Other";
        other.model = "USB Camera";
        other.serial = "OC0002";
        other.usbPort = 2, other.firstVideo = 2, other.event = 6;
        e.cameras.push_back({other, nullptr});
    }
    for (Camera& cam : e.cameras)
        if (!AddCamera(e, cam, false) || !AttachDevice(e, cam)) return 1;

    const std::string socketPath = root + "/mivo-camera.sock";
    GSocketService* service = g_socket_service_new();
    GSocketAddress* address = g_unix_socket_address_new(socketPath.c_str());
    g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                  G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, nullptr);
    g_object_unref(address);
    g_signal_connect(service, "incoming", G_CALLBACK(OnCommand), &e);
    g_socket_service_start(service);
    setenv(kSocketVariable, socketPath.c_str(), 1);

    // COMMAND runs under umockdev's preload, with our shim in front of it.
    std::string preload = SelfDir() + "/libmivo-uvc-shim.so:libumockdev-preload.so.0";
    if (const char* old = getenv("LD_PRELOAD"); old && *old) {
        std::string rest = old;  // the emulator's own umockdev preload is already in front
        if (rest.find("libumockdev-preload") == std::string::npos) preload += ":" + rest;
    }
    gchar** env = g_get_environ();
    env = g_environ_setenv(env, "LD_PRELOAD", preload.c_str(), TRUE);
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, command, env, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                       nullptr, &e.child, &error)) {
        fprintf(stderr, "mivo-uvc-emulator: %s\n", error->message);
        g_error_free(error);
        g_strfreev(env);
        return 127;
    }
    g_strfreev(env);

    e.loop = g_main_loop_new(nullptr, FALSE);
    g_child_watch_add(
        e.child,
        [](GPid, gint status, gpointer p) {
            auto* e = static_cast<Emulator*>(p);
            e->exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            g_main_loop_quit(e->loop);
        },
        &e);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        g_unix_signal_add(
            signal,
            [](gpointer p) -> gboolean {
                auto* e = static_cast<Emulator*>(p);
                kill(e->child, SIGTERM);
                return G_SOURCE_CONTINUE;
            },
            &e);
    for (const std::string& f : faults) Schedule(e, f);
    g_main_loop_run(e.loop);

    g_socket_service_stop(service);
    g_object_unref(service);
    unlink(socketPath.c_str());
    for (Camera& cam : e.cameras) cam.device->SetGone(true);
    g_object_unref(e.testbed);  // removes the testbed's folder
    // umockdev's handler threads drew the frames, so each holds Qt's
    // per-thread font caches; they wind down on their own once COMMAND has
    // closed its descriptors, and one that ends while exit() tears Qt down
    // crashes in its thread-local cleanup, turning a passed COMMAND into a
    // failure. Nothing is left to clean up here, so end without that race.
    fflush(nullptr);
    _exit(e.exitStatus);
}
