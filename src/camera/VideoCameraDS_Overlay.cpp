// The live marks and the reference comparison on the component's overlay.
// The marks are painted without antialiasing: a soft edge would mix the mark
// colour with the white key into pixels that are neither key nor mark.
#include <QPainter>

#include "OverlayGeometry.h"
#include "OverlayMix.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

namespace mivo {

namespace {
QPen MarkPenOf(unsigned color, int lineType) {
    const MarkPen pen = LineTypePen(lineType);
    QPen out{QColor::fromRgb(ColorRefToRgb(color)), static_cast<qreal>(pen.Width), pen.Style, Qt::FlatCap,
             Qt::MiterJoin};
    return out;
}

// A painter on the marks' bitmap with the mark pen and no fill.
void BeginMarks(QPainter& p, unsigned color, int lineType) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(MarkPenOf(color, lineType));
    p.setBrush(Qt::NoBrush);
}

void DrawSegments(QImage& bitmap, const std::vector<MarkSegment>& segments, unsigned color, int lineType) {
    QPainter p(&bitmap);
    BeginMarks(p, color, lineType);
    // A segment of no length leaves no mark (a size of 0 draws nothing).
    for (const MarkSegment& s : segments)
        if (s.From != s.To) p.drawLine(s.From, s.To);
}

// The outline lies inside the box: its right and bottom edges are exclusive.
QRectF OutlineRect(const MarkBox& box) {
    return QRectF(box.Left, box.Top, box.Right - box.Left - 1, box.Bottom - box.Top - 1);
}
}  // namespace

void TVideoCameraDS::VMRBitmap_Init() {
    const QSize panel = size().expandedTo(QSize(1, 1));
    // The window may still show the old bitmap, so it is only refilled in
    // place when nothing else holds it.
    if (VmrBitmap.size() != panel || !VmrBitmap.isDetached()) VmrBitmap = QImage(panel, QImage::Format_RGB32);
    VmrBitmap.fill(ColorRefToRgb(kOverlayColorKey));
}

void TVideoCameraDS::DrawMarksInPlace() {
    if (VmrBitmap.isNull()) VMRBitmap_Init();
    // The window shares the bitmap applied last. Drawing on a shared bitmap
    // would copy it first (8 MB at 1920 x 1080, up to four times per
    // redraw); the window lets go of it here and gets it back by the apply
    // that follows in the same call, before any paint.
    if (VideoWindow->OverlayBitmap().cacheKey() == VmrBitmap.cacheKey())
        VideoWindow->SetOverlay(QImage(), VideoWindow->OverlayOpacity(), VideoWindow->OverlayKey());
}

void TVideoCameraDS::VMRBitmap_Cross(int halfLength, int lineType) {
    DrawMarksInPlace();
    DrawSegments(VmrBitmap, CrossSegments(VmrBitmap.size(), halfLength), OverlayLineColor, lineType);
    VideoWindow->SetOverlay(VmrBitmap, 1.0);
}

void TVideoCameraDS::VMRBitmap_Area(int halfSide, int lineType) {
    DrawMarksInPlace();
    DrawSegments(VmrBitmap, AreaSegments(VmrBitmap.size(), halfSide), OverlayLineColor, lineType);
    VideoWindow->SetOverlay(VmrBitmap, 1.0);
}

void TVideoCameraDS::VMRBitmap_Rectangle(int unit, int lineType, int aspect) {
    DrawMarksInPlace();
    const MarkBox box = RectangleBox(VmrBitmap.size(), unit, aspect);
    if (box.Right > box.Left && box.Bottom > box.Top) {
        QPainter p(&VmrBitmap);
        BeginMarks(p, OverlayLineColor, lineType);
        p.drawRect(OutlineRect(box));
    }
    VideoWindow->SetOverlay(VmrBitmap, 1.0);
}

void TVideoCameraDS::VMRBitmap_Circle(int diameter, int lineType, int /*extra*/) {
    DrawMarksInPlace();
    const MarkBox box = CircleBox(VmrBitmap.size(), diameter);
    if (box.Right > box.Left && box.Bottom > box.Top) {
        QPainter p(&VmrBitmap);
        BeginMarks(p, OverlayLineColor, lineType);
        p.drawEllipse(OutlineRect(box));
    }
    VideoWindow->SetOverlay(VmrBitmap, 1.0);
}

void TVideoCameraDS::VMRBitmap_Transparent(float alpha) {
    OverlayAlpha = alpha;
    VideoWindow->SetOverlay(VideoWindow->OverlayBitmap(), alpha, VideoWindow->OverlayKey());
}

void TVideoCameraDS::VMRBitmap_Clear() {
    VMRBitmap_Init();
    // A bitmap all of the key colour shows nothing: the window is given no
    // overlay at all, which looks the same and costs nothing per frame.
    VideoWindow->SetOverlay(QImage(), 1.0);
}

bool TVideoCameraDS::VMRBitmap_LoadAssignImage(const QString& fileName, int layout, QString* error) {
    if (!Reference.Load(fileName, error)) return false;
    // Scaled to the view before keying: the same pixels reach the screen for
    // far less keying work than at the reference's own size.
    const QSize view = size().expandedTo(QSize(1, 1));
    QImage bitmap = Reference.ScaledTo(view);
    const QRect live = ScaledRect(LiveVideoRect(layout, Reference.Size(), SideRatio), Reference.Size(), view);
    if (!live.isEmpty()) {
        QPainter p(&bitmap);
        p.fillRect(live, QColor::fromRgb(ColorRefToRgb(KnockoutColor)));
    }
    if (layout == 0) {
        ReferenceWidth = Reference.Size().width();
        ReferenceHeight = Reference.Size().height();
    }
    VmrBitmap = QImage();  // the reference replaces the marks
    VideoWindow->SetOverlay(bitmap, layout == 0 ? OverlayAlpha : 1.0f, ColorRefToRgb(KnockoutColor));
    return true;
}

}  // namespace mivo
