#include "WindowLayout.h"

#include <algorithm>

namespace mivo {

const std::array<FixedWindowSize, kFixedSizeCount> kFixedWindowSizes = {{
    {kSize640x480, "N640_480_Screen", {640, 480}, {720, 540}},
    {kSize800x600, "N800_600_Screen", {800, 600}, {800, 660}},
    {kSize1024x768, "N1024_768_Screen", {1024, 768}, {1024, 828}},
    {kSize1280x800, "N1280_800_Screen", {1280, 800}, {1280, 860}},
    {kSize1280x960, "N1280_960_Screen", {1280, 960}, {1280, 1020}},
    {kSize1600x1200, "N1600_1200_Screen", {1600, 1200}, {1600, 1260}},
}};

const std::array<const char*, kSizeModeCount> kWindowSizeItems = {
    "NNormal_Screen",   "N640_480_Screen",  "N800_600_Screen",   "N1024_768_Screen",
    "N1280_800_Screen", "N1280_960_Screen", "N1600_1200_Screen", "NFull_Screen_4_3",
    "NFull_Screen",     "NBy_Resolution",   "NDevCtrlToolbar"};

const FixedWindowSize* FixedSizeOf(int mode) {
    for (const FixedWindowSize& size : kFixedWindowSizes)
        if (size.Mode == mode) return &size;
    return nullptr;
}

std::array<bool, kFixedSizeCount> EnabledWindowSizes(const QSize& screen) {
    std::array<bool, kFixedSizeCount> enabled{};
    for (int i = 0; i < kFixedSizeCount; ++i) {
        const QSize& video = kFixedWindowSizes[i].Video;
        enabled[i] = screen.width() >= video.width() && screen.height() >= video.height();
    }
    return enabled;
}

std::array<QPoint, 10> MainButtonSlots(int clientWidth, int outerWidth) {
    constexpr int kSlotWidth = 80;
    const int perRow = clientWidth < 1280 ? std::clamp(outerWidth / kSlotWidth, 1, 10) : 10;
    std::array<QPoint, 10> places;
    for (int i = 0; i < 10; ++i) {
        if (i < perRow)
            places[i] = QPoint(i * kSlotWidth, 0);
        else
            places[i] = QPoint((perRow - 1) * kSlotWidth, (i - perRow + 1) * kButtonRowHeight);
    }
    return places;
}

ToolBarPlaces ModeToolBarPlaces(int clientWidth, const QSize& changeModeBar) {
    // Right of the ten 80-pixel places there is clientWidth - 800 pixels. A
    // narrower window has no room there at all: its bars go over the video
    // rather than outside the window.
    const int room = clientWidth - 800;
    if (room < 400) return {{0, kButtonRowHeight}, {400, kButtonRowHeight}};
    if (room >= changeModeBar.width() + 404) return {{800, 0}, {1200, 0}};
    return {{800, 0}, {800, changeModeBar.height()}};
}

int ToolBarBand(int clientWidth, int barHeight) {
    return ModeToolBarPlaces(clientWidth, {}).ModeBars.y() == kButtonRowHeight ? std::max(0, barHeight) : 0;
}

BandedLayout WithToolBarBand(const QSize& video, const QSize& client, int band, int roomHeight) {
    const int height = std::min(client.height() + band, std::max(client.height(), roomHeight));
    const int videoHeight = std::max(0, std::min(video.height(), height - kButtonRowHeight - band));
    return {{client.width(), height}, QRect(0, kButtonRowHeight + band, video.width(), videoHeight)};
}

QRect FullScreenVideo(const QSize& client, bool fourThree, int band) {
    // Both start under the button row (and the tool bars' band): the row
    // spans the picture's top otherwise, where its ruler's "0" and labels are.
    const int top = kButtonRowHeight + band;
    const int room = std::max(0, client.height() - top);
    if (!fourThree) return QRect(0, top, client.width(), room);
    // 4:3 gives up those rows and stays 4:3, centred across the window; an
    // area too narrow for it makes it as wide as the window instead.
    int height = room;
    int width = int(float(height) * 1.33333f);
    if (width > client.width()) {
        width = client.width();
        height = width * 3 / 4;
    }
    return QRect(int(float(client.width() - width) * 0.5f), top, width, height);
}

QRect FittedVideo(const QRect& place, const QSize& picture) {
    if (picture.isEmpty() || place.isEmpty()) return place;
    // Whole pixels, rounded: 1280 x 720 in 400 x 300 is 400 x 225.
    const qint64 pw = picture.width(), ph = picture.height();
    int width = place.width();
    int height = int((place.width() * ph + pw / 2) / pw);
    if (height > place.height()) {
        height = place.height();
        width = int((place.height() * pw + ph / 2) / ph);
    }
    return QRect(place.x() + (place.width() - width) / 2, place.y() + (place.height() - height) / 2, width, height);
}

ResolutionChoice ChooseByResolution(const QSize& capture, const QSize& room) {
    int w = capture.width() > 0 ? capture.width() : 640;
    int h = capture.height() > 0 ? capture.height() : 480;
    if (w >= 1600 && h >= 1200) return {kSizeFullScreen, {}, {}};
    if (w <= 640 && h <= 480) return {kSize640x480, {640, 480}, {720, 540}};
    // A picture whose window would not fit gets the room there is.
    if (w > room.width() || h + kButtonRowHeight > room.height()) {
        w = room.width();
        h = std::max(0, room.height() - kButtonRowHeight);
    }
    const int clientWidth = (w == 640 && room.width() > 724) ? 720 : w;
    return {kSizeByResolution, {w, h}, {clientWidth, h + kButtonRowHeight}};
}

QPoint CentredInside(const QRect& area, const QSize& frame) {
    const QPoint centred(area.x() + (area.width() - frame.width()) / 2,
                         area.y() + (area.height() - frame.height()) / 2);
    return MovedInside(QRect(centred, frame), area);
}

QPoint MovedInside(const QRect& frame, const QRect& area) {
    // Right and bottom first, then left and top: when the frame is larger
    // than the area its top-left (the title bar) wins.
    int x = std::min(frame.x(), area.x() + area.width() - frame.width());
    int y = std::min(frame.y(), area.y() + area.height() - frame.height());
    x = std::max(x, area.x());
    y = std::max(y, area.y());
    return {x, y};
}

QSize ImageViewScrollSize(const QSize& picture, const QSize& room, int scrollBarExtent) {
    constexpr int kBorder = 4;
    int width = picture.width() + kBorder;
    int height = picture.height() + kBorder;
    // A scroll bar along one side takes room from the other.
    const bool tooWide = width > room.width();
    const bool tooHigh = height > room.height();
    if (tooWide) height += scrollBarExtent;
    if (tooHigh) width += scrollBarExtent;
    if (!tooWide && width > room.width()) height += scrollBarExtent;
    if (!tooHigh && height > room.height()) width += scrollBarExtent;
    return {std::max(0, std::min(width, room.width())), std::max(0, std::min(height, room.height()))};
}

}  // namespace mivo
