/*
 * Emulates the capture and metadata nodes of a UVC camera by answering umockdev ioctl and read
 * requests with V4L2 semantics. Every callback takes mutex_ before touching the shared state:
 * per-client priorities and event queues, the control set, the format, the buffers and the
 * streaming flags. DQBUF is not answered at once. The request is parked in pending_, and a timer
 * on the worker_ context later fills the oldest queued buffer and completes it. MMAP frames are
 * written into a backing file at each buffer's offset, and USERPTR frames are copied into the
 * client's memory. Fault setters such as SetGone, Stall, FailNextDequeue and CutNextFrame change
 * what the next requests see.
 */
#include "UvcDevice.h"

#include "UvcFormats.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/version.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace uvcemu {

namespace {

// This is reported as the card name in QUERYCAP, on both nodes.
constexpr const char* kCard = "Mivo-CAM: Mivo-CAM";
constexpr const char* kBusInfo = "usb-0000:00:14.0-1";
// REQBUFS clamps any nonzero count to at most this many buffers.
constexpr uint32_t kMaxBuffers = 32;
// This is the only dataformat the metadata node enumerates and reports.
constexpr uint32_t kMetaFormat = v4l2_fourcc('U', 'V', 'C', 'H');

// The whole field is zeroed and then at most size-1 bytes are copied, so the result is always
// NUL-terminated, truncating long names.
void CopyName(char* to, size_t size, const char* from) {
    std::memset(to, 0, size);
    std::memcpy(to, from, std::min(size - 1, std::strlen(from)));
}

template <typename T>
T* As(UMockdevIoctlData* d) {
    // This yields null when the resolved argument is shorter than T, and otherwise views its bytes
    // as T in place.
    return d && size_t(d->data_len) >= sizeof(T) ? reinterpret_cast<T*>(d->data) : nullptr;
}

// A frame interval in 100 ns units as the smallest fraction of seconds that
// is as near as the driver makes it (333333 gives 1/30).
v4l2_fract Simplified(uint32_t interval_100ns) {
    // Continued fraction terms, cut at the first large one (a rounding error).
    uint32_t terms[8], n = 0, x = interval_100ns, y = 10000000;
    // This expands interval/1e7 as a continued fraction. A term of 333 or more after the first one
    // is treated as rounding noise and is left out, because break skips ++n.
    for (; n < 8 && y != 0; ++n) {
        terms[n] = x / y;
        if (n > 0 && terms[n] >= 333) break;
        const uint32_t r = x - terms[n] * y;
        x = y, y = r;
    }
    // Reached only if no term was taken; it falls back to the raw 100 ns fraction.
    if (n == 0) return {interval_100ns, 10000000};
    // The convergent is rebuilt from the last kept term backwards. For 333333, terms 0 and 30 are
    // kept, h/k goes 30/1 and then 1/30, and the result is {1, 30}.
    uint32_t h = terms[n - 1], k = 1;
    for (uint32_t i = n - 1; i-- > 0;) {
        const uint32_t next = terms[i] * h + k;
        k = h, h = next;
    }
    return {h, k};
}

// The requests the capture node answers; every other one is ENOTTY.
bool Known(unsigned long request) {
    // Requests outside this list are answered ENOTTY (ENODEV once gone) before their argument is
    // resolved.
    static const unsigned long known[] = {
        VIDIOC_QUERYCAP, VIDIOC_ENUM_FMT, VIDIOC_G_FMT, VIDIOC_S_FMT, VIDIOC_TRY_FMT, VIDIOC_ENUM_FRAMESIZES,
        VIDIOC_ENUM_FRAMEINTERVALS, VIDIOC_G_PARM, VIDIOC_S_PARM, VIDIOC_ENUMINPUT, VIDIOC_G_INPUT, VIDIOC_S_INPUT,
        VIDIOC_G_PRIORITY, VIDIOC_S_PRIORITY, VIDIOC_QUERYCTRL, VIDIOC_QUERY_EXT_CTRL, VIDIOC_QUERYMENU,
        VIDIOC_G_CTRL, VIDIOC_S_CTRL, VIDIOC_G_EXT_CTRLS, VIDIOC_S_EXT_CTRLS, VIDIOC_TRY_EXT_CTRLS,
        VIDIOC_SUBSCRIBE_EVENT, VIDIOC_UNSUBSCRIBE_EVENT, VIDIOC_DQEVENT, VIDIOC_REQBUFS, VIDIOC_QUERYBUF,
        VIDIOC_QBUF, VIDIOC_DQBUF, VIDIOC_STREAMON, VIDIOC_STREAMOFF};
    return std::find(std::begin(known), std::end(known), request) != std::end(known);
}

uint32_t PageAligned(uint32_t n) {
    const uint32_t page = uint32_t(sysconf(_SC_PAGESIZE));
    // The value is rounded up to whole pages. With 4096-byte pages, 5000 becomes 8192 and 4096
    // stays 4096.
    return (n + page - 1) / page * page;
}

}  // namespace

UvcDevice::UvcDevice(std::string backingFile) : backingFile_(std::move(backingFile)) {
    // The backing file is opened once and reused. If opening fails, backingFd_ stays negative, and
    // the MMAP ftruncate and pwrite calls then fail.
    backingFd_ = ::open(backingFile_.c_str(), O_RDWR | O_CLOEXEC);
    // Tracing is switched on by the mere presence of the variable; its value is ignored.
    trace_ = getenv("MIVO_EMULATOR_TRACE") != nullptr;  // every ioctl on stderr
    // Frame times given to the renderer count from this moment.
    start_us_ = g_get_monotonic_time();
}

UvcDevice::~UvcDevice() {
    if (backingFd_ >= 0) ::close(backingFd_);
    // Each handler and the worker context are released only if they were created, which Attach and
    // the first ioctl do.
    if (videoHandler_) g_object_unref(videoHandler_);
    if (metaHandler_) g_object_unref(metaHandler_);
    if (worker_) g_main_context_unref(worker_);
}

// The node names are stored before the handlers are attached. The capture node gets both ioctl and
// read handlers, and the metadata node only ioctl. The second attach is skipped if the first
// fails.
bool UvcDevice::Attach(UMockdevTestbed* testbed, const char* captureNode, const char* metaNode, GError** error) {
    captureNode_ = captureNode, metaNode_ = metaNode;
    videoHandler_ = umockdev_ioctl_base_new();
    g_signal_connect(videoHandler_, "handle-ioctl", G_CALLBACK(&UvcDevice::OnIoctl), this);
    g_signal_connect(videoHandler_, "handle-read", G_CALLBACK(&UvcDevice::OnRead), this);
    metaHandler_ = umockdev_ioctl_base_new();
    g_signal_connect(metaHandler_, "handle-ioctl", G_CALLBACK(&UvcDevice::OnMetaIoctl), this);
    return umockdev_testbed_attach_ioctl(testbed, captureNode, videoHandler_, error) &&
           umockdev_testbed_attach_ioctl(testbed, metaNode, metaHandler_, error);
}

void UvcDevice::RemoveControl(uint32_t id) {
    // Only the table is changed. Clients' existing subscriptions to the id are left in place.
    std::scoped_lock lock(mutex_);
    controls_.Remove(id);
}

// ---- faults -------------------------------------------------------------

void UvcDevice::SetGone(bool gone) {
    std::scoped_lock lock(mutex_);
    // Going away fails a parked DQBUF with ENODEV and stops streaming, but buffers and ownership
    // are kept until the camera comes back.
    gone_ = gone;
    if (gone) {
        CancelPending(ENODEV);
        streaming_ = false;
    } else {
        // A camera plugged in again starts afresh, as after power-up.
        buffers_.clear();
        // Reappearing drops buffers, stream ownership and control values. Client priorities and
        // subscriptions survive.
        owner_ = nullptr;
        controls_.Reset();
    }
}

void UvcDevice::Stall(int duration_ms) {
    std::scoped_lock lock(mutex_);
    // The stall end is absolute. A later call replaces it, and a duration of 0 or less ends any
    // stall now.
    stallUntil_us_ = g_get_monotonic_time() + gint64(duration_ms) * 1000;
}

void UvcDevice::FailNextDequeue() {
    std::scoped_lock lock(mutex_);
    // The flag is consumed by the next DQBUF that passes the type, memory and streaming checks.
    failNextDequeue_ = true;
}

void UvcDevice::CutNextFrame() {
    std::scoped_lock lock(mutex_);
    // The flag is consumed only by an MJPEG frame, so it stays armed while other formats stream.
    cutNextFrame_ = true;
}

uint64_t UvcDevice::FramesSent() const {
    std::scoped_lock lock(mutex_);
    return framesSent_;
}

// ---- dispatch ----------------------------------------------------------

gboolean UvcDevice::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer p) {
    auto* self = static_cast<UvcDevice*>(p);
    std::scoped_lock lock(self->mutex_);
    // The first ioctl's thread-default context becomes the one that frame timers are attached to.
    // It is kept until destruction.
    if (!self->worker_) self->worker_ = g_main_context_ref_thread_default();
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    UMockdevIoctlData* data = nullptr;
    // The closing request is handled before the Known check and before the gone check, so a close
    // is acknowledged even after unplug.
    if (request == kClosingRequest) {
        // The descriptor is being closed (the preload shim tells): its
        // priority and buffers go now, as at a driver's release, not when
        // umockdev gets round to dropping the client.
        self->ForgetClient(client);
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    if (!Known(request)) {  // the driver does not look at the argument
        umockdev_ioctl_client_complete(client, -1, self->gone_ ? ENODEV : ENOTTY);
        return TRUE;
    }
    // Requests without a payload, such as those with size 0, skip resolving and get a null data
    // pointer.
    if (_IOC_SIZE(request) > 0) {
        GError* error = nullptr;
        data = umockdev_ioctl_data_resolve(arg, 0, _IOC_SIZE(request), &error);
        if (error || !data) {  // a null or bad pointer
            g_clear_error(&error);
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return TRUE;
        }
    }
    if (self->trace_) fprintf(stderr, "mivo-uvc-emulator: ioctl %#lx (nr %lu)\n", request, _IOC_NR(request));
    bool later = false;
    // Once gone, every known request fails with ENODEV without reaching Handle, so no client state
    // is created.
    const int err = self->gone_ ? ENODEV : self->Handle(client, request, data, later);
    // A deferred request such as DQBUF is completed later by OnFrameDue or CancelPending, not
    // here.
    if (!later) umockdev_ioctl_client_complete(client, err ? -1 : 0, err);
    return TRUE;
}

gboolean UvcDevice::OnMetaIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer p) {
    auto* self = static_cast<UvcDevice*>(p);
    std::scoped_lock lock(self->mutex_);
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* data = nullptr;
    if (_IOC_SIZE(request) > 0) {
        GError* error = nullptr;
        data = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, _IOC_SIZE(request), &error);
        if (error || !data) {  // a null or bad pointer
            g_clear_error(&error);
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return TRUE;
        }
    }
    // Unlike the capture node, the metadata node does not screen requests with Known, and it
    // tracks no per-client state or priority.
    const int err = self->gone_ ? ENODEV : self->HandleMeta(request, data);
    umockdev_ioctl_client_complete(client, err ? -1 : 0, err);
    return TRUE;
}

// A UVC camera has no read() I/O: the driver answers EINVAL.
gboolean UvcDevice::OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer p) {
    auto* self = static_cast<UvcDevice*>(p);
    std::scoped_lock lock(self->mutex_);
    umockdev_ioctl_client_complete(client, -1, self->gone_ ? ENODEV : EINVAL);
    return TRUE;
}

int UvcDevice::HandleMeta(unsigned long request, UMockdevIoctlData* d) {
    switch (request) {
        // QUERYCAP with capture false reports metadata capture as the only device capability
        // besides streaming.
        case VIDIOC_QUERYCAP: return QueryCap(*As<v4l2_capability>(d), false);
        case VIDIOC_ENUM_FMT: {
            auto* f = As<v4l2_fmtdesc>(d);
            // There is exactly one metadata format, at index 0.
            if (f->type != V4L2_BUF_TYPE_META_CAPTURE || f->index != 0) return EINVAL;
            const uint32_t index = f->index, type = f->type;
            *f = {};
            f->index = index, f->type = type, f->pixelformat = kMetaFormat;
            CopyName(reinterpret_cast<char*>(f->description), sizeof f->description, "UVC Payload Header Metadata");
            return 0;
        }
        case VIDIOC_G_FMT:
        case VIDIOC_S_FMT:
        case VIDIOC_TRY_FMT: {
            auto* f = As<v4l2_format>(d);
            if (f->type != V4L2_BUF_TYPE_META_CAPTURE) return EINVAL;
            // All three format requests return the same fixed format. S_FMT changes nothing.
            f->fmt.meta.dataformat = kMetaFormat;
            f->fmt.meta.buffersize = 10240;
            return 0;
        }
        case VIDIOC_ENUMINPUT:
        case VIDIOC_ENUM_FRAMESIZES:
        // The metadata node has no inputs, frame sizes or intervals to list.
        case VIDIOC_ENUM_FRAMEINTERVALS: return EINVAL;
        default: return ENOTTY;
    }
}

int UvcDevice::Handle(UMockdevIoctlClient* client, unsigned long request, UMockdevIoctlData* d, bool& later) {
    // The weak reference is added once per client, on its first ioctl, so OnClientGone later
    // removes its state. The clients_ entry is created by the next line.
    if (!clients_.count(client)) g_object_weak_ref(G_OBJECT(client), &UvcDevice::OnClientGone, this);
    ClientState& state = clients_[client];
    switch (request) {
        case VIDIOC_QUERYCAP: return QueryCap(*As<v4l2_capability>(d), true);
        case VIDIOC_ENUM_FMT: return EnumFmt(*As<v4l2_fmtdesc>(d));
        case VIDIOC_G_FMT: {
            auto* f = As<v4l2_format>(d);
            if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return EINVAL;
            // The current format is written into the caller's struct and then normalised by
            // TryFmt, which fills the derived fields.
            f->fmt.pix.pixelformat = fourcc_, f->fmt.pix.width = uint32_t(width_), f->fmt.pix.height = uint32_t(height_);
            return TryFmt(*f);
        }
        case VIDIOC_TRY_FMT: return TryFmt(*As<v4l2_format>(d));
        case VIDIOC_S_FMT: {
            auto* f = As<v4l2_format>(d);
            // The order is priority, then validation, then busy. A low-priority client gets EBUSY
            // even for a bad format, and allocated buffers block any change.
            if (int err = CheckPriority(client)) return err;
            if (int err = TryFmt(*f)) return err;
            if (Busy()) return EBUSY;
            // A new format or size resets the frame interval to that size's first interval.
            // Setting the same format keeps the chosen rate.
            if (f->fmt.pix.pixelformat != fourcc_ || int(f->fmt.pix.width) != width_ ||
                int(f->fmt.pix.height) != height_)
                interval_100ns_ = NearestSize(*FindFormat(f->fmt.pix.pixelformat), int(f->fmt.pix.width),
                                              int(f->fmt.pix.height))
                                      .intervals_100ns.front();
            // The values stored are the ones TryFmt snapped onto a supported format and size.
            fourcc_ = f->fmt.pix.pixelformat, width_ = int(f->fmt.pix.width), height_ = int(f->fmt.pix.height);
            return 0;
        }
        case VIDIOC_ENUM_FRAMESIZES: return EnumSizes(*As<v4l2_frmsizeenum>(d));
        case VIDIOC_ENUM_FRAMEINTERVALS: return EnumIntervals(*As<v4l2_frmivalenum>(d));
        case VIDIOC_G_PARM: return GetParm(*As<v4l2_streamparm>(d));
        case VIDIOC_S_PARM:
            if (int err = CheckPriority(client)) return err;
            return SetParm(*As<v4l2_streamparm>(d));
        case VIDIOC_ENUMINPUT: {
            auto* in = As<v4l2_input>(d);
            if (in->index != 0) return EINVAL;
            *in = {};
            CopyName(reinterpret_cast<char*>(in->name), sizeof in->name, "Camera 1");
            in->type = V4L2_INPUT_TYPE_CAMERA;
            return 0;
        }
        // There is a single input, and it is always input 0.
        case VIDIOC_G_INPUT: *As<int>(d) = 0; return 0;
        case VIDIOC_S_INPUT: return *As<int>(d) == 0 ? 0 : EINVAL;
        case VIDIOC_G_PRIORITY: {
            v4l2_priority highest = V4L2_PRIORITY_BACKGROUND;
            for (const auto& [c, s] : clients_) highest = std::max(highest, s.priority);
            *As<uint32_t>(d) = std::max(highest, V4L2_PRIORITY_DEFAULT);
            return 0;
        }
        case VIDIOC_S_PRIORITY: {
            // As the driver core: a descriptor below the highest priority
            // may not change its own either, and only the three named
            // priorities can be chosen.
            if (int err = CheckPriority(client)) return err;
            const uint32_t p = *As<uint32_t>(d);
            // Any other value, including UNSET and DEFAULT's numeric alias, is answered EINVAL.
            if (p != V4L2_PRIORITY_BACKGROUND && p != V4L2_PRIORITY_INTERACTIVE && p != V4L2_PRIORITY_RECORD)
                return EINVAL;
            state.priority = v4l2_priority(p);
            return 0;
        }
        case VIDIOC_QUERYCTRL: return QueryCtrl(*As<v4l2_queryctrl>(d));
        case VIDIOC_QUERY_EXT_CTRL: return QueryExtCtrl(*As<v4l2_query_ext_ctrl>(d));
        case VIDIOC_QUERYMENU: return QueryMenu(*As<v4l2_querymenu>(d));
        case VIDIOC_G_CTRL: return GetCtrl(*As<v4l2_control>(d));
        case VIDIOC_S_CTRL:
            if (int err = CheckPriority(client)) return err;
            return SetCtrl(client, *As<v4l2_control>(d));
        case VIDIOC_G_EXT_CTRLS:
        case VIDIOC_S_EXT_CTRLS:
        case VIDIOC_TRY_EXT_CTRLS: return ExtCtrls(client, request, d);
        case VIDIOC_SUBSCRIBE_EVENT: {
            auto* s = As<v4l2_event_subscription>(d);
            if (s->type != V4L2_EVENT_CTRL) return EINVAL;
            const Control* c = controls_.Find(s->id);
            if (!c) return EINVAL;
            // Subscribing again replaces the flags. The flags decide later feedback.
            state.subscriptions[s->id] = s->flags;
            // An initial event reports both value and flags. It is skipped for class controls,
            // which have no value.
            if (s->flags & V4L2_EVENT_SUB_FL_SEND_INITIAL && c->type != V4L2_CTRL_TYPE_CTRL_CLASS)
                state.events.push_back(ControlEvent(s->id, V4L2_EVENT_CTRL_CH_VALUE | V4L2_EVENT_CTRL_CH_FLAGS));
            return 0;
        }
        case VIDIOC_UNSUBSCRIBE_EVENT: {
            auto* s = As<v4l2_event_subscription>(d);
            if (s->type == V4L2_EVENT_ALL) state.subscriptions.clear();
            else state.subscriptions.erase(s->id);
            return 0;
        }
        case VIDIOC_DQEVENT: {
            if (state.events.empty()) return ENOENT;
            v4l2_event ev = state.events.front();
            state.events.pop_front();
            // pending counts the events still queued after this one. sequence is per client and is
            // not reset by unsubscribing.
            ev.pending = uint32_t(state.events.size());
            ev.sequence = state.sequence++;
            *As<v4l2_event>(d) = ev;
            return 0;
        }
        case VIDIOC_REQBUFS:
            if (int err = CheckPriority(client)) return err;
            return ReqBufs(client, *As<v4l2_requestbuffers>(d));
        case VIDIOC_QUERYBUF: return QueryBuf(*As<v4l2_buffer>(d));
        case VIDIOC_QBUF: return QBuf(*As<v4l2_buffer>(d));
        case VIDIOC_DQBUF: {
            auto* b = As<v4l2_buffer>(d);
            if (b->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b->memory != memory_) return EINVAL;
            if (!streaming_) return EINVAL;
            if (failNextDequeue_) {
                failNextDequeue_ = false;
                return EIO;
            }
            // A second DQBUF while one is parked is refused rather than queued.
            if (pending_.client) return EBUSY;  // one reader at a time
            // References keep the client and its argument alive until the frame is delivered or
            // cancelled.
            pending_.client = static_cast<UMockdevIoctlClient*>(g_object_ref(client));
            pending_.data = static_cast<UMockdevIoctlData*>(g_object_ref(d));
            ScheduleFrame();
            later = true;
            return 0;
        }
        case VIDIOC_STREAMON:
            // STREAMON needs buffers from REQBUFS. It does not check that any buffer is queued.
            if (*As<uint32_t>(d) != V4L2_BUF_TYPE_VIDEO_CAPTURE || buffers_.empty()) return EINVAL;
            if (!streaming_) {
                streaming_ = true;
                // Setting the next frame time to now makes the first frame due at once.
                nextFrame_us_ = g_get_monotonic_time();
                ShowStreaming(true);
            }
            return 0;
        case VIDIOC_STREAMOFF:
            if (*As<uint32_t>(d) != V4L2_BUF_TYPE_VIDEO_CAPTURE) return EINVAL;
            return StreamOff();
        default: return ENOTTY;  // no standards, no crop, no buffer export
    }
}

// ---- capabilities and formats -----------------------------------------------

int UvcDevice::QueryCap(v4l2_capability& cap, bool capture) const {
    cap = {};
    CopyName(reinterpret_cast<char*>(cap.driver), sizeof cap.driver, "uvcvideo");
    CopyName(reinterpret_cast<char*>(cap.card), sizeof cap.card, kCard);
    CopyName(reinterpret_cast<char*>(cap.bus_info), sizeof cap.bus_info, kBusInfo);
    cap.version = KERNEL_VERSION(6, 1, 0);
    // capabilities describe the whole device, both capture and metadata, while device_caps
    // describe only the node asked.
    cap.capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING |
                       V4L2_CAP_EXT_PIX_FORMAT | V4L2_CAP_DEVICE_CAPS;
    cap.device_caps = (capture ? V4L2_CAP_VIDEO_CAPTURE : V4L2_CAP_META_CAPTURE) | V4L2_CAP_STREAMING |
                      V4L2_CAP_EXT_PIX_FORMAT;
    return 0;
}

int UvcDevice::EnumFmt(v4l2_fmtdesc& d) const {
    // Index runs over Formats() in its order. Past the end, EINVAL ends the enumeration.
    if (d.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || d.index >= Formats().size()) return EINVAL;
    const PixelFormat& f = Formats()[d.index];
    const uint32_t index = d.index;
    d = {};
    d.index = index;
    d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    d.flags = f.compressed ? V4L2_FMT_FLAG_COMPRESSED : 0;
    d.pixelformat = f.fourcc;
    CopyName(reinterpret_cast<char*>(d.description), sizeof d.description, f.description);
    return 0;
}

int UvcDevice::TryFmt(v4l2_format& f) const {
    if (f.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return EINVAL;
    const PixelFormat* format = FindFormat(f.fmt.pix.pixelformat);
    // An unknown fourcc falls back to the last listed format instead of being refused.
    if (!format) format = &Formats().back();  // the driver falls back to a format it has
    // The requested size is replaced by the nearest size the format offers, so TRY never fails for
    // the capture type.
    const FrameSize& size = NearestSize(*format, int(f.fmt.pix.width), int(f.fmt.pix.height));
    v4l2_pix_format& p = f.fmt.pix;
    // Every other field is cleared, including the caller's priv and flags.
    p = {};
    p.width = uint32_t(size.width), p.height = uint32_t(size.height), p.pixelformat = format->fourcc;
    p.field = V4L2_FIELD_NONE;
    p.bytesperline = BytesPerLine(*format, size.width);
    p.sizeimage = FrameBufferSize(*format, size.width, size.height);
    p.colorspace = V4L2_COLORSPACE_SRGB;
    p.xfer_func = V4L2_XFER_FUNC_DEFAULT;
    p.ycbcr_enc = V4L2_YCBCR_ENC_DEFAULT;
    p.quantization = V4L2_QUANTIZATION_DEFAULT;
    return 0;
}

int UvcDevice::EnumSizes(v4l2_frmsizeenum& s) const {
    const PixelFormat* f = FindFormat(s.pixel_format);
    // Only discrete sizes are listed, one per index, in the format's table order.
    if (!f || s.index >= f->sizes.size()) return EINVAL;
    const uint32_t index = s.index, fourcc = s.pixel_format;
    s = {};
    s.index = index, s.pixel_format = fourcc;
    s.type = V4L2_FRMSIZE_TYPE_DISCRETE;
    s.discrete.width = uint32_t(f->sizes[index].width);
    s.discrete.height = uint32_t(f->sizes[index].height);
    return 0;
}

int UvcDevice::EnumIntervals(v4l2_frmivalenum& i) const {
    const PixelFormat* f = FindFormat(i.pixel_format);
    if (!f) return EINVAL;
    for (const FrameSize& s : f->sizes) {
        // Only an exact width and height match lists intervals. A size the format lacks gives
        // EINVAL.
        if (s.width != int(i.width) || s.height != int(i.height)) continue;
        if (i.index >= s.intervals_100ns.size()) return EINVAL;
        const v4l2_frmivalenum asked = i;
        i = {};
        i.index = asked.index, i.pixel_format = asked.pixel_format, i.width = asked.width, i.height = asked.height;
        i.type = V4L2_FRMIVAL_TYPE_DISCRETE;
        // The interval is reported as the smallest fraction near it, for example 333333 as 1/30.
        i.discrete = Simplified(uint32_t(s.intervals_100ns[asked.index]));
        return 0;
    }
    return EINVAL;
}

int UvcDevice::GetParm(v4l2_streamparm& p) const {
    if (p.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return EINVAL;
    const uint32_t type = p.type;
    p = {};
    p.type = type;
    // TIMEPERFRAME is advertised so that S_PARM is honoured.
    p.parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
    p.parm.capture.timeperframe = Simplified(uint32_t(interval_100ns_));
    p.parm.capture.readbuffers = 0;  // no read() I/O
    return 0;
}

int UvcDevice::SetParm(v4l2_streamparm& p) {
    if (p.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return EINVAL;
    // The rate cannot change while buffers exist, matching S_FMT.
    if (Busy()) return EBUSY;
    const v4l2_fract asked = p.parm.capture.timeperframe;
    const FrameSize& size = NearestSize(*FindFormat(fourcc_), width_, height_);
    // The nearest interval the camera has (0/0 asks for the fastest).
    int best = size.intervals_100ns.front();
    // wanted is in 100 ns units. A zero numerator or denominator keeps the fastest interval. For
    // 1/15, wanted is 666666.7, and the nearest listed interval wins; ties keep the earlier one.
    if (asked.numerator && asked.denominator) {
        const double wanted = 1e7 * asked.numerator / asked.denominator;
        for (int i : size.intervals_100ns)
            if (std::abs(i - wanted) < std::abs(best - wanted)) best = i;
    }
    interval_100ns_ = best;
    // The answer reports the interval actually chosen, which may differ from the one asked for.
    return GetParm(p);
}

// ---- controls ----------------------------------------------------------

int UvcDevice::QueryExtCtrl(v4l2_query_ext_ctrl& q) const {
    // The NEXT flags are split off from the id. The remaining bits are the id to start from.
    const uint32_t next = q.id & (V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND);
    const uint32_t id = q.id & ~next;
    // NEXT_COMPOUND on its own finds nothing, because no compound controls exist. With NEXT_CTRL
    // set, the next id in numeric order is returned.
    const Control* c = next ? ((next & V4L2_CTRL_FLAG_NEXT_CTRL) ? controls_.Next(id) : nullptr) : controls_.Find(id);
    if (!c) return EINVAL;
    q = {};
    q.id = c->id;
    q.type = c->type;
    CopyName(q.name, sizeof q.name, c->name);
    q.minimum = c->minimum, q.maximum = c->maximum, q.step = uint64_t(c->step);
    q.default_value = c->defaultValue;
    // The flags include INACTIVE as worked out from the current master values.
    q.flags = controls_.Flags(*c);
    // Class controls have no payload, so elem_size is 0. The others are 32-bit values.
    q.elem_size = c->type == V4L2_CTRL_TYPE_CTRL_CLASS ? 0 : 4;
    q.elems = 1;
    return 0;
}

int UvcDevice::QueryCtrl(v4l2_queryctrl& q) const {
    v4l2_query_ext_ctrl e{};
    e.id = q.id;
    // The extended query does the lookup, and its 64-bit fields are narrowed here.
    if (int err = QueryExtCtrl(e)) return err;
    q = {};
    q.id = e.id, q.type = e.type;
    CopyName(reinterpret_cast<char*>(q.name), sizeof q.name, e.name);
    q.minimum = int32_t(e.minimum), q.maximum = int32_t(e.maximum), q.step = int32_t(e.step);
    q.default_value = int32_t(e.default_value), q.flags = e.flags;
    return 0;
}

int UvcDevice::QueryMenu(v4l2_querymenu& m) const {
    const Control* c = controls_.Find(m.id);
    if (!c || c->type != V4L2_CTRL_TYPE_MENU) return EINVAL;
    // Gaps in a menu give EINVAL, so callers must try each index up to the maximum.
    const auto item = c->menu.find(int32_t(m.index));
    if (item == c->menu.end()) return EINVAL;
    const uint32_t id = m.id, index = m.index;
    m = {};
    m.id = id, m.index = index;
    CopyName(reinterpret_cast<char*>(m.name), sizeof m.name, item->second);
    return 0;
}

int UvcDevice::GetCtrl(v4l2_control& c) const {
    const Control* control = controls_.Find(c.id);
    if (!control) return EINVAL;
    // Class controls cannot be read.
    if (control->type == V4L2_CTRL_TYPE_CTRL_CLASS) return EACCES;
    c.value = controls_.Value(c.id);
    return 0;
}

int UvcDevice::SetCtrl(UMockdevIoctlClient* client, v4l2_control& c) {
    const Control* control = controls_.Find(c.id);
    if (!control) return EINVAL;
    int32_t value = c.value;
    // An inactive control may be written; the value counts once it is active.
    if (int err = controls_.Check(*control, value)) return err;
    c.value = value;
    // Others are told about the change, as is the caller if it allowed feedback.
    Announce(client, controls_.Set(c.id, value));
    return 0;
}

int UvcDevice::ExtCtrls(UMockdevIoctlClient* client, unsigned long request, UMockdevIoctlData* d) {
    auto* ext = As<v4l2_ext_controls>(d);
    const bool trying = request == VIDIOC_TRY_EXT_CTRLS, setting = request == VIDIOC_S_EXT_CTRLS;
    if (setting)
        if (int err = CheckPriority(client)) return err;
    // which is either the current values, the defaults, or a class base whose class control
    // (base|1) must exist in the table.
    const uint32_t which = ext->which;
    const bool defaults = which == V4L2_CTRL_WHICH_DEF_VAL;
    if (which != V4L2_CTRL_WHICH_CUR_VAL && !defaults && !controls_.Find(which | 1)) return EINVAL;
    if (defaults && request != VIDIOC_G_EXT_CTRLS) return EINVAL;
    // An empty list succeeds without resolving the array pointer, even for S_EXT_CTRLS with a bad
    // pointer.
    if (ext->count == 0) return 0;
    // Lists longer than 1024 controls are refused before the array is resolved.
    if (ext->count > 1024) return ENOMEM;
    GError* error = nullptr;
    UMockdevIoctlData* list = umockdev_ioctl_data_resolve(d, offsetof(v4l2_ext_controls, controls),
                                                          ext->count * sizeof(v4l2_ext_control), &error);
    if (error || !list) {
        g_clear_error(&error);
        return EFAULT;
    }
    auto* items = reinterpret_cast<v4l2_ext_control*>(list->data);
    // Every control is checked before any is set, as the driver does.
    ControlSet after = controls_;
    std::vector<int32_t> values(ext->count);
    for (uint32_t i = 0; i < ext->count; ++i) {
        const Control* c = controls_.Find(items[i].id);
        // A list asked for by class holds that class only; the current or
        // default values may be asked for across classes.
        const bool byClass = which != V4L2_CTRL_WHICH_CUR_VAL && !defaults;
        const bool inClass = c && (!byClass || V4L2_CTRL_ID2WHICH(c->id) == which);
        int err = !c || !inClass ? EINVAL : 0;
        if (!err && c->type == V4L2_CTRL_TYPE_CTRL_CLASS) err = EACCES;
        // For reads, the value comes from the copy, which equals the current state when nothing is
        // being set.
        if (!err) values[i] = defaults ? c->defaultValue : after.Value(c->id);
        if (!err && (setting || trying)) {
            values[i] = items[i].value;
            err = after.Check(*c, values[i]);
            if (!err) after.Set(c->id, values[i]);
        }
        if (err) {
            // On TRY the failing index is reported. On G and S it is count, meaning no particular
            // control.
            ext->error_idx = trying ? i : ext->count;  // a failed check sets nothing
            return err;
        }
    }
    // Only after every item passed are the results written back. On S the real set is updated one
    // control at a time, in list order, with events for each change.
    for (uint32_t i = 0; i < ext->count; ++i) {
        items[i].value = values[i];
        if (setting) Announce(client, controls_.Set(items[i].id, values[i]));
    }
    return 0;
}

// The id must be in the table, because its entry is dereferenced. The event reports the current
// value and the derived flags.
v4l2_event UvcDevice::ControlEvent(uint32_t id, uint32_t changes) const {
    const Control* c = controls_.Find(id);
    v4l2_event ev{};
    ev.type = V4L2_EVENT_CTRL;
    ev.id = id;
    ev.u.ctrl.changes = changes;
    ev.u.ctrl.type = c->type;
    ev.u.ctrl.value = controls_.Value(id);
    ev.u.ctrl.flags = controls_.Flags(*c);
    ev.u.ctrl.minimum = c->minimum, ev.u.ctrl.maximum = c->maximum, ev.u.ctrl.step = c->step;
    ev.u.ctrl.default_value = c->defaultValue;
    clock_gettime(CLOCK_MONOTONIC, &ev.timestamp);
    return ev;
}

// Every client subscribed to a changed control hears of it; the one that
// changed a value hears of that value only when it asked for feedback.
void UvcDevice::Announce(UMockdevIoctlClient* from,
                         const std::vector<std::pair<uint32_t, uint32_t>>& changes) {
    // Events go only to clients subscribed to the id in question.
    for (auto& [client, state] : clients_)
        for (auto [id, what] : changes) {
            const auto sub = state.subscriptions.find(id);
            if (sub == state.subscriptions.end()) continue;
            const bool feedback = sub->second & V4L2_EVENT_SUB_FL_ALLOW_FEEDBACK;
            // The writer does not hear of its own value change unless it allowed feedback. Flag
            // changes reach it regardless.
            if (client == from && what == V4L2_EVENT_CTRL_CH_VALUE && !feedback) continue;
            // Each client's queue holds at most 32 events, and the oldest is dropped to make room.
            if (state.events.size() >= 32) state.events.pop_front();
            state.events.push_back(ControlEvent(id, what));
        }
}

int UvcDevice::CheckPriority(UMockdevIoctlClient* client) const {
    v4l2_priority highest = V4L2_PRIORITY_BACKGROUND;
    for (const auto& [c, s] : clients_) highest = std::max(highest, s.priority);
    const auto it = clients_.find(client);
    // Equal priorities pass. For example, if one client holds RECORD, a client at the default
    // priority gets EBUSY for setters.
    const v4l2_priority mine = it == clients_.end() ? V4L2_PRIORITY_DEFAULT : it->second.priority;
    return mine < highest ? EBUSY : 0;
}

// ---- buffers and streaming ---------------------------------------------

bool UvcDevice::Busy() const { return !buffers_.empty(); }

int UvcDevice::ReqBufs(UMockdevIoctlClient* client, v4l2_requestbuffers& r) {
    if (r.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return EINVAL;
    if (r.memory != V4L2_MEMORY_MMAP && r.memory != V4L2_MEMORY_USERPTR) return EINVAL;
    // Only the client that owns the buffers may reallocate or free them.
    if (owner_ && owner_ != client) return EBUSY;  // another open file streams
    // Any stream is stopped and parked DQBUF is cancelled before the old buffers go.
    StreamOff();
    buffers_.clear();
    // A count of 0 frees the buffers and releases ownership, leaving memory_ unchanged.
    owner_ = r.count ? client : nullptr;
    r.capabilities = V4L2_BUF_CAP_SUPPORTS_MMAP | V4L2_BUF_CAP_SUPPORTS_USERPTR;
    r.flags = 0;  // no cache hints
    std::memset(r.reserved, 0, sizeof r.reserved);
    if (r.count == 0) return 0;
    memory_ = r.memory;
    // For example, a request for 1 gets 2 buffers and a request for 100 gets 32. The count written
    // back tells the caller.
    r.count = std::clamp(r.count, 2u, kMaxBuffers);
    const PixelFormat& f = *FindFormat(fourcc_);
    const uint32_t length = FrameBufferSize(f, width_, height_);
    // MMAP offsets are page-aligned slots, so buffer i starts at i times the rounded frame size.
    const uint32_t stride = PageAligned(length);
    buffers_.resize(r.count);
    for (uint32_t i = 0; i < r.count; ++i) {
        v4l2_buffer& b = buffers_[i].info;
        b.index = i;
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = r.memory;
        b.length = length;
        b.field = V4L2_FIELD_NONE;
        if (r.memory == V4L2_MEMORY_MMAP) b.m.offset = i * stride;
    }
    // mmap of the node maps this file: it must be as long as every buffer.
    if (r.memory == V4L2_MEMORY_MMAP && ftruncate(backingFd_, off_t(stride) * r.count) != 0) return ENOMEM;
    return 0;
}

int UvcDevice::QueryBuf(v4l2_buffer& b) const {
    // The stored info is returned, with flags rebuilt from its current state.
    if (b.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b.index >= buffers_.size()) return EINVAL;
    const Buffer& buffer = buffers_[b.index];
    b = buffer.info;
    b.flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC | V4L2_BUF_FLAG_TSTAMP_SRC_SOE;
    if (memory_ == V4L2_MEMORY_MMAP) b.flags |= V4L2_BUF_FLAG_MAPPED;
    if (buffer.queued) b.flags |= V4L2_BUF_FLAG_QUEUED;
    if (memory_ == V4L2_MEMORY_USERPTR) b.m.userptr = buffer.userptr;
    return 0;
}

int UvcDevice::QBuf(v4l2_buffer& b) {
    // The memory type must match the type chosen at REQBUFS.
    if (b.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b.memory != memory_ || b.index >= buffers_.size()) return EINVAL;
    Buffer& buffer = buffers_[b.index];
    // A buffer already queued cannot be queued again.
    if (buffer.queued) return EINVAL;
    if (memory_ == V4L2_MEMORY_USERPTR) {
        // A USERPTR buffer needs a nonzero address and at least the frame size. The address is
        // kept for later frames.
        if (!b.m.userptr || b.length < buffer.info.length) return EINVAL;
        buffer.userptr = b.m.userptr;
    }
    buffer.queued = true;
    // queueCount_ gives each queueing a rising number, so FillFrame picks buffers first in, first
    // out.
    buffer.queuedAt = ++queueCount_;
    return QueryBuf(b);
}

void UvcDevice::ShowStreaming(bool on) const {
    // Nothing is written when no streaming file is set. A file that cannot be opened is ignored.
    if (streamingFile_.empty()) return;
    if (FILE* f = fopen(streamingFile_.c_str(), "w")) {
        fputs(on ? " 1\n" : " 0\n", f);
        fclose(f);
    }
}

int UvcDevice::StreamOff() {
    // The streaming file is written only on a real transition, so repeated STREAMOFF calls do not
    // touch it.
    if (streaming_) ShowStreaming(false);
    CancelPending(EINVAL);
    streaming_ = false;
    // Frame sequence numbers restart at 0 for the next stream. All buffers return to the dequeued
    // state but stay allocated.
    sequence_ = 0;
    for (Buffer& b : buffers_) b.queued = false;
    return 0;
}

void UvcDevice::CancelPending(int error) {
    if (!pending_.client) return;
    // The pending timer is destroyed so that OnFrameDue does not run for a request that is already
    // answered.
    if (pending_.source) g_source_destroy(g_main_context_find_source_by_id(worker_, pending_.source));
    // The request is completed only while its client is still connected. The references are
    // dropped either way.
    if (umockdev_ioctl_client_get_connected(pending_.client)) umockdev_ioctl_client_complete(pending_.client, -1, error);
    g_object_unref(pending_.client);
    g_object_unref(pending_.data);
    pending_ = {};
}

void UvcDevice::ScheduleFrame() {
    const gint64 now = g_get_monotonic_time();
    // The frame is due at the latest of now, the next frame time and the stall end.
    const gint64 due = std::max({now, nextFrame_us_, stallUntil_us_});
    // The delay is rounded up to whole milliseconds. A delay of 1500 µs waits 2 ms.
    GSource* timer = g_timeout_source_new(guint((due - now + 999) / 1000));
    g_source_set_callback(timer, &UvcDevice::OnFrameDue, this, nullptr);
    // The source id is kept so that CancelPending can find and destroy the timer.
    pending_.source = g_source_attach(timer, worker_);
    g_source_unref(timer);
}

void UvcDevice::OnClientGone(gpointer p, GObject* client) {
    auto* self = static_cast<UvcDevice*>(p);
    std::scoped_lock lock(self->mutex_);
    // The weak-ref notification runs while the client is being finalised. It removes that client's
    // state and stream ownership.
    self->ForgetClient(reinterpret_cast<UMockdevIoctlClient*>(client));
}

void UvcDevice::ForgetClient(UMockdevIoctlClient* client) {
    clients_.erase(client);
    // Only the owner's departure stops the stream and frees the buffers.
    if (owner_ != client) return;
    StreamOff();
    buffers_.clear();
    owner_ = nullptr;
}

gboolean UvcDevice::OnFrameDue(gpointer p) {
    auto* self = static_cast<UvcDevice*>(p);
    std::scoped_lock lock(self->mutex_);
    // The source id is cleared first, because this source is ending. CancelPending must not
    // destroy it again.
    self->pending_.source = 0;
    if (!self->pending_.client) return G_SOURCE_REMOVE;
    // A stall that started after scheduling pushes the frame back to its end.
    if (g_get_monotonic_time() < self->stallUntil_us_) {  // a stall began while waiting
        self->ScheduleFrame();
        return G_SOURCE_REMOVE;
    }
    auto* out = As<v4l2_buffer>(self->pending_.data);
    if (!self->FillFrame(*out)) {  // nothing queued yet: the driver waits
        // With no buffer queued, the device polls every 5 ms until QBUF supplies one or the stream
        // stops.
        self->nextFrame_us_ = g_get_monotonic_time() + 5000;
        self->ScheduleFrame();
        return G_SOURCE_REMOVE;
    }
    UMockdevIoctlClient* client = self->pending_.client;
    // On success, the buffer struct was already written into the client's argument by FillFrame.
    if (umockdev_ioctl_client_get_connected(client)) umockdev_ioctl_client_complete(client, 0, 0);
    g_object_unref(client);
    g_object_unref(self->pending_.data);
    self->pending_ = {};
    return G_SOURCE_REMOVE;
}

Exposure UvcDevice::CurrentExposure() const {
    Exposure e;
    e.brightness = controls_.Value(V4L2_CID_BRIGHTNESS);
    e.contrast = controls_.Value(V4L2_CID_CONTRAST);
    e.gain = controls_.Value(V4L2_CID_GAIN);
    e.exposure = controls_.Value(V4L2_CID_EXPOSURE_ABSOLUTE);
    // Any exposure-auto value other than manual counts as automatic for the renderer.
    e.autoExposure = controls_.Value(V4L2_CID_EXPOSURE_AUTO) != V4L2_EXPOSURE_MANUAL;
    return e;
}

// Writes the next frame into the oldest queued buffer.
bool UvcDevice::FillFrame(v4l2_buffer& out) {
    Buffer* target = nullptr;
    for (Buffer& b : buffers_)
        if (b.queued && (!target || b.queuedAt < target->queuedAt)) target = &b;
    if (!target) return false;
    const gint64 now = g_get_monotonic_time();
    const double time_s = double(now - start_us_) / 1e6;
    size_t size = source_.Render(fourcc_, width_, height_, time_s, CurrentExposure(), frame_);
    // The frame is truncated to the buffer length if the renderer produced more.
    size = std::min<size_t>(size, target->info.length);
    if (cutNextFrame_ && fourcc_ == V4L2_PIX_FMT_MJPEG) {
        cutNextFrame_ = false;
        size /= 2;  // the USB transfer ended early: no end-of-image marker
    }
    v4l2_buffer& b = target->info;
    const uint32_t memory = b.memory;
    if (memory == V4L2_MEMORY_MMAP) {
        // MMAP frames go into the backing file at the buffer's offset. A short write reports 0
        // bytes used.
        if (pwrite(backingFd_, frame_.data(), size, off_t(b.m.offset)) != ssize_t(size)) size = 0;
    }
    target->queued = false;
    b.bytesused = uint32_t(size);
    b.sequence = sequence_++;
    // DONE stays in the stored info, but the copy returned to the client clears it.
    b.flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC | V4L2_BUF_FLAG_TSTAMP_SRC_SOE | V4L2_BUF_FLAG_DONE;
    if (memory == V4L2_MEMORY_MMAP) b.flags |= V4L2_BUF_FLAG_MAPPED;
    b.timestamp.tv_sec = now / 1000000;
    b.timestamp.tv_usec = now % 1000000;
    out = b;
    out.flags &= ~V4L2_BUF_FLAG_DONE;
    if (memory == V4L2_MEMORY_USERPTR) {
        out.m.userptr = target->userptr;
        GError* error = nullptr;
        // For USERPTR, the pointer field in the client's argument is resolved as client memory and
        // the frame is copied there. A failed resolve leaves the data unwritten.
        UMockdevIoctlData* mem = umockdev_ioctl_data_resolve(pending_.data, offsetof(v4l2_buffer, m.userptr),
                                                             size, &error);
        if (mem && !error) std::memcpy(mem->data, frame_.data(), size);
        g_clear_error(&error);
    }
    ++framesSent_;
    // The interval in 100 ns units divided by 10 gives microseconds, so 333333 advances the next
    // frame time by 33333 µs. The max with now stops a burst of frames after a delay.
    nextFrame_us_ = std::max(nextFrame_us_ + interval_100ns_ / 10, now);
    return true;
}

}  // namespace uvcemu
