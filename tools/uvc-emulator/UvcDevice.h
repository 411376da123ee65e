#pragma once
// The V4L2 side of the emulated camera: answers the ioctls umockdev hands
// over for /dev/video0 (capture) and /dev/video1 (metadata), streams frames
// into the node's backing file (so mmap works unchanged) and completes each
// DQBUF when its frame is due, and plays the faults asked for.
//
// Thread rule: every handler runs on umockdev's one worker thread; the
// faults arrive from the main thread. One mutex guards the state, and every
// timer is attached to the worker's main context, so nothing here blocks.
#include "FrameSource.h"
#include "UvcControls.h"

#include <umockdev.h>

#include <linux/videodev2.h>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace uvcemu {

// Sent by the preload shim (DupShim.c) on a video descriptor just before it
// is closed; no driver answers this number.
inline constexpr unsigned long kClosingRequest = _IO('V', 0xE5);

class UvcDevice {
public:
    // backingFile: the regular file behind the capture node in the testbed.
    explicit UvcDevice(std::string backingFile);
    ~UvcDevice();
    UvcDevice(const UvcDevice&) = delete;
    UvcDevice& operator=(const UvcDevice&) = delete;

    // Attaches the handlers to the testbed's capture and metadata nodes
    // ("/dev/video0", "/dev/video1").
    bool Attach(UMockdevTestbed* testbed, const char* captureNode, const char* metaNode, GError** error);

    // The sysfs file of the streaming interface's alternate setting: " 1"
    // while streaming, " 0" otherwise.
    void SetStreamingFile(std::string path) { streamingFile_ = std::move(path); }
    // The camera without one of its controls (before any client).
    void RemoveControl(uint32_t id);

    // Faults (any thread).
    void SetGone(bool gone);     // unplugged: every call answers ENODEV
    void Stall(int duration_ms); // no frames for a while
    void FailNextDequeue();      // EIO from the next DQBUF
    void CutNextFrame();         // the next MJPG frame ends half-way
    uint64_t FramesSent() const;

private:
    struct Buffer {
        v4l2_buffer info{};
        bool queued = false;
        unsigned long userptr = 0;
        uint64_t queuedAt = 0;  // queue order: frames fill the oldest
    };
    struct ClientState {
        std::map<uint32_t, uint32_t> subscriptions;  // control id -> V4L2_EVENT_SUB_FL_*
        std::deque<v4l2_event> events;
        uint32_t sequence = 0;
        v4l2_priority priority = V4L2_PRIORITY_DEFAULT;
    };
    struct PendingDequeue {
        UMockdevIoctlClient* client = nullptr;
        UMockdevIoctlData* data = nullptr;
        guint source = 0;
    };

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
    static gboolean OnMetaIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
    static gboolean OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self);
    static gboolean OnFrameDue(gpointer self);
    // A client object is finalised once its descriptor is closed (umockdev
    // 0.17 never emits client-vanished): what it held is let go, as the
    // kernel does on close.
    static void OnClientGone(gpointer self, GObject* client);
    // A closed descriptor's priority, subscriptions and buffers go (the
    // caller holds mutex_).
    void ForgetClient(UMockdevIoctlClient* client);

    int Handle(UMockdevIoctlClient* client, unsigned long request, UMockdevIoctlData* arg, bool& completeLater);
    int HandleMeta(unsigned long request, UMockdevIoctlData* arg);
    int QueryCap(v4l2_capability& cap, bool capture) const;
    int EnumFmt(v4l2_fmtdesc& d) const;
    int TryFmt(v4l2_format& f) const;
    int EnumSizes(v4l2_frmsizeenum& s) const;
    int EnumIntervals(v4l2_frmivalenum& i) const;
    int GetParm(v4l2_streamparm& p) const;
    int SetParm(v4l2_streamparm& p);
    int QueryExtCtrl(v4l2_query_ext_ctrl& q) const;
    int QueryCtrl(v4l2_queryctrl& q) const;
    int QueryMenu(v4l2_querymenu& m) const;
    int GetCtrl(v4l2_control& c) const;
    int SetCtrl(UMockdevIoctlClient* client, v4l2_control& c);
    int ExtCtrls(UMockdevIoctlClient* client, unsigned long request, UMockdevIoctlData* arg);
    int ReqBufs(UMockdevIoctlClient* client, v4l2_requestbuffers& r);
    int QueryBuf(v4l2_buffer& b) const;
    int QBuf(v4l2_buffer& b);
    int StreamOff();
    int CheckPriority(UMockdevIoctlClient* client) const;
    void Announce(UMockdevIoctlClient* from, const std::vector<std::pair<uint32_t, uint32_t>>& changes);
    v4l2_event ControlEvent(uint32_t id, uint32_t changes) const;
    void ScheduleFrame();
    bool FillFrame(v4l2_buffer& out);
    void CancelPending(int error);
    Exposure CurrentExposure() const;
    bool Busy() const;

    mutable std::recursive_mutex mutex_;
    std::string backingFile_;
    int backingFd_ = -1;
    UMockdevIoctlBase* videoHandler_ = nullptr;
    UMockdevIoctlBase* metaHandler_ = nullptr;
    GMainContext* worker_ = nullptr;
    std::string captureNode_, metaNode_;
    std::string streamingFile_;
    void ShowStreaming(bool on) const;

    ControlSet controls_;
    std::map<UMockdevIoctlClient*, ClientState> clients_;
    uint32_t fourcc_ = V4L2_PIX_FMT_YUYV;
    int width_ = 640, height_ = 480;
    int interval_100ns_ = 333333;
    uint32_t memory_ = V4L2_MEMORY_MMAP;
    std::vector<Buffer> buffers_;
    UMockdevIoctlClient* owner_ = nullptr;  // the client that allocated them (not referenced)
    bool streaming_ = false;
    uint32_t sequence_ = 0;
    uint64_t queueCount_ = 0;
    gint64 nextFrame_us_ = 0;
    gint64 stallUntil_us_ = 0;
    gint64 start_us_ = 0;
    PendingDequeue pending_;
    FrameSource source_;
    std::vector<uint8_t> frame_;

    bool trace_ = false;
    bool gone_ = false;
    bool failNextDequeue_ = false;
    bool cutNextFrame_ = false;
    uint64_t framesSent_ = 0;
};

}  // namespace uvcemu
