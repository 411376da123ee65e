#pragma once
// The geometry of the main window's sizes and of the image viewer: which
// sizes fit a screen, where the main buttons and the tool bars go in an
// enlarged size, where the video sits at full screen, what By Resolution
// chooses, and how a window is kept on its screen. Every number is a Qt
// logical pixel.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

namespace mivo {

// The Window menu's sizes, by WindowModeIndex.
enum WindowSizeMode {
    kSizeNormal = 0,
    kSize640x480,
    kSize800x600,
    kSize1024x768,
    kSize1280x800,
    kSize1280x960,
    kSize1600x1200,
    kSizeFullScreen43,
    kSizeFullScreen,
    kSizeByResolution,
    kSizeDevCtrlToolbar,
    kSizeModeCount
};

// A fixed enlarged size: the menu item, the video and the client area
// (the video under the 60-pixel button row; 640 x 480 gets 720 pixels).
struct FixedWindowSize {
    WindowSizeMode Mode;
    const char* Item;
    QSize Video;
    QSize Client;
};
inline constexpr int kButtonRowHeight = 60;
inline constexpr int kFixedSizeCount = 6;
extern const std::array<FixedWindowSize, kFixedSizeCount> kFixedWindowSizes;
// The menu item of each size, by WindowModeIndex.
extern const std::array<const char*, kSizeModeCount> kWindowSizeItems;
// The size's row of kFixedWindowSizes; nullptr for the other sizes.
const FixedWindowSize* FixedSizeOf(int mode);

// Which fixed sizes a screen of this size offers: each needs the screen to
// be at least its video size both ways. Indexed like kFixedWindowSizes.
std::array<bool, kFixedSizeCount> EnabledWindowSizes(const QSize& screen);

// The ten places of the enlarged button row (Connect, Snapshot, Record,
// Play, the four flips, return to normal, Exit), each 80 x 60. Below 1280
// client pixels the top row holds as many as the outer width has room for;
// the rest hang below the last one of the row.
std::array<QPoint, 10> MainButtonSlots(int clientWidth, int outerWidth);

// Where the mode tool bars and the mode choice bar go in an enlarged size:
// right of the button row when the window is wide enough, else over the
// video's top-left corner.
struct ToolBarPlaces {
    QPoint ModeBars;
    QPoint ChangeModeBar;
};
ToolBarPlaces ModeToolBarPlaces(int clientWidth, const QSize& changeModeBar);

// The band under the button row that the mode tool bars take when there is
// no room for them right of the buttons: the picture starts below it, so
// the bars never hide its top rows (a ruler's "0", a label). 0 when the bars
// sit right of the buttons.
int ToolBarBand(int clientWidth, int barHeight);

// An enlarged size with its tool bar band: the client area grows by the band
// while `roomHeight` allows, so the picture keeps its size; else the picture
// gives up the rows it cannot have.
struct BandedLayout {
    QSize Client;
    QRect Video;
};
BandedLayout WithToolBarBand(const QSize& video, const QSize& client, int band, int roomHeight);

// The video at full screen in a client area, under the button row and the
// tool bar band: over the whole width, or (4:3) as high as the rest of the
// client area, 4:3 and centred.
QRect FullScreenVideo(const QSize& client, bool fourThree, int band = 0);

// The video of the normal size in its 400 x 300 place: the picture with its
// own aspect (a 16:9 picture letterboxed, a 5:4 one pillarboxed), centred,
// so its pixels stay square on the screen and the rulers' ticks equally
// spaced; the whole place while the picture's size is not known.
QRect FittedVideo(const QRect& place, const QSize& picture);

// What By Resolution does with a capture of `capture` when the client area
// can be at most `room`: Full Screen, 640*480, or a window of its own size.
struct ResolutionChoice {
    WindowSizeMode Mode = kSizeByResolution;  // kSizeFullScreen, kSize640x480 or kSizeByResolution
    QSize Video;
    QSize Client;
};
ResolutionChoice ChooseByResolution(const QSize& capture, const QSize& room);

// The top-left of a window frame of `frame` size centred in `area` but
// never above or left of it (a window larger than the area keeps its title
// bar on the screen).
QPoint CentredInside(const QRect& area, const QSize& frame);
// The top-left that moves `frame` as little as needed to lie inside `area`;
// a frame larger than the area starts at its top-left.
QPoint MovedInside(const QRect& frame, const QRect& area);

// The image viewer's scroll area for a picture, when at most `room` is
// left for it on the screen: the picture plus the 2-pixel border, with a
// scroll bar's room on the other side when one side does not fit.
QSize ImageViewScrollSize(const QSize& picture, const QSize& room, int scrollBarExtent);

}  // namespace mivo
