/*
 * Records which tiles of a surface a drawing may touch, by acting as a paint device that QPainter
 * draws on without producing pixels. PaintedTiles owns a TileRecordEngine and hands it out through
 * paintEngine(). QPainter pushes pen, brush, transform and hints through updateState, then issues
 * draw calls. The engine turns each call into generous device-pixel rectangles and passes them to
 * PaintedTiles::Mark, which sets one byte per tile. Any state that mixes colours with what lies
 * underneath sets the blended flag that Opaque() reports. The device reports 96 dpi metrics, so
 * fonts and pens resolve as they do on the measurement layers.
 */
#include "PaintedTiles.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QTextItem>
#include <algorithm>
#include <cmath>

namespace mivo {
namespace {

constexpr int kDotsPerMeter96 = 3780;  // as NewLayer
// Pixels added around every mark: the raster engine rounds coordinates, ends
// lines a pixel on and flattens curves its own way.
constexpr double kMargin = 2;

// How far the transform can stretch a length.
double Stretch(const QTransform& t) {
    // This is the longer of the transformed unit x and y vectors. A uniform scale of 2 gives 2,
    // and a pure rotation gives 1. Reach uses it to size a non-cosmetic pen in device pixels.
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

}  // namespace

// Marks tiles for each draw call; draws nothing.
class TileRecordEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating primitives itself, so each draw call
    // reaches the overrides below.
    explicit TileRecordEngine(PaintedTiles& tiles) : QPaintEngine(AllFeatures), tiles_(tiles) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    // Only the dirty parts of the state are copied. A composition mode other than SourceOver, or
    // an opacity below 1, makes later pixels depend on the destination, so the flag is set and
    // never cleared.
    void updateState(const QPaintEngineState& state) override {
        const auto dirty = state.state();
        if (dirty & DirtyPen) pen_ = state.pen();
        if (dirty & DirtyBrush) brush_ = state.brush();
        if (dirty & DirtyTransform) transform_ = state.transform();
        if (dirty & DirtyHints) hints_ = state.renderHints();
        if ((dirty & DirtyCompositionMode) && state.compositionMode() != QPainter::CompositionMode_SourceOver)
            tiles_.SetBlended();
        if ((dirty & DirtyOpacity) && state.opacity() < 1) tiles_.SetBlended();
    }

    void drawPath(const QPainterPath& path) override {
        CheckOpaque();
        // The fill is marked by the bounding box of the path after the transform.
        // toSubpathPolygons flattens curves into device-space polylines for the stroke.
        if (Fills()) Fill(transform_.map(path).boundingRect());
        if (Strokes())
            for (const QPolygonF& polygon : path.toSubpathPolygons(transform_)) Stroke(polygon, false);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        CheckOpaque();
        const QPolygonF polygon = transform_.map(QPolygonF(QList<QPointF>(points, points + count)));
        // Polyline mode draws an open line and is never filled; the other modes close the outline
        // for the stroke.
        if (mode != PolylineMode && Fills()) Fill(polygon.boundingRect());
        if (Strokes()) Stroke(polygon, mode != PolylineMode);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        const QPolygonF polygon(QPolygon(QList<QPoint>(points, points + count)));
        // The integer overloads convert to floating point and forward, so marking logic lives only
        // in the floating-point versions.
        drawPolygon(polygon.constData(), int(polygon.size()), mode);
    }

    void drawLines(const QLineF* lines, int count) override {
        CheckOpaque();
        if (!Strokes()) return;
        for (int i = 0; i < count; ++i)
            Stroke(transform_.map(QPolygonF(QList<QPointF>{lines[i].p1(), lines[i].p2()})), false);
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

    void drawRects(const QRectF* rects, int count) override {
        // Each rectangle becomes a closed four-point polygon, so a set brush fills its box and the
        // pen strokes all four sides.
        for (int i = 0; i < count; ++i) drawPolygon(QPolygonF(rects[i]).constData(), 4, OddEvenMode);
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    void drawEllipse(const QRectF& rect) override {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
    }

    void drawPoints(const QPointF* points, int count) override {
        CheckOpaque();
        const double reach = Reach();
        for (int i = 0; i < count; ++i) {
            const QPointF p = transform_.map(points[i]);
            // Each point marks a square of the stroke's reach on every side.
            tiles_.Mark(QRectF(p, p).adjusted(-reach, -reach, reach, reach));
        }
    }
    void drawPoints(const QPoint* points, int count) override {
        for (int i = 0; i < count; ++i) {
            const QPointF point(points[i]);
            drawPoints(&point, 1);
        }
    }

    // Images may hold translucent pixels.
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { Image(r); }
    // Like the other image calls, this marks the target rectangle under the transform and sets
    // blended.
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { Image(r); }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { Image(r); }

    // The text's ink box and its line box, in the font as laid out for the
    // surface, widened by a quarter of the line height for glyphs that
    // overhang their metrics.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // Antialiased text blends unless its font asks for no antialiasing, as LayerFont's fonts
        // do.
        if ((hints_ & QPainter::TextAntialiasing) && !(item.font().styleStrategy() & QFont::NoAntialias))
            tiles_.SetBlended();
        CheckOpaque();
        // The metrics are taken against this device, so the font resolves at its 96 dpi, as it
        // would on a raster layer of the same size.
        const QFontMetricsF fm(item.font(), &tiles_);
        const QString text = item.text();
        QRectF box = fm.boundingRect(text).translated(p);
        // The union covers the glyph ink and the full ascent-to-descent line box, whichever
        // reaches further.
        box |= QRectF(p.x(), p.y() - fm.ascent(), fm.horizontalAdvance(text), fm.ascent() + fm.descent());
        // Example: a line height of 12 px widens the box by 3 px on each side before the margin is
        // added.
        const double slack = fm.height() / 4;
        Fill(transform_.mapRect(box.adjusted(-slack, -slack, slack, slack)));
    }

private:
    // Images always count as blended, and their whole target rectangle is marked as filled.
    void Image(const QRectF& r) {
        tiles_.SetBlended();
        Fill(transform_.mapRect(r));
    }

    // Antialiased edges and translucent colours mix with what is under them.
    void CheckOpaque() {
        // The pen's colour counts only when it strokes, and the brush's only when it fills; either
        // one being non-opaque sets blended.
        const bool translucentPen = Strokes() && (!pen_.brush().isOpaque());
        const bool translucentBrush = Fills() && !brush_.isOpaque();
        if ((hints_ & QPainter::Antialiasing) || translucentPen || translucentBrush) tiles_.SetBlended();
    }

    bool Fills() const { return brush_.style() != Qt::NoBrush; }
    bool Strokes() const { return pen_.style() != Qt::NoPen; }

    // How far from the path a stroke's pixels may reach: half the pen
    // (a cosmetic pen is one pixel wide), a miter's spike, the margin.
    double Reach() const {
        // A cosmetic pen keeps its width in device pixels, and any width below 1 counts as 1.
        // Example: a pen 2 wide under a scale of 1.5 is 3 px. A miter join with limit 2 doubles
        // that to 6, and the margin makes the reach 8.
        const double width =
            pen_.isCosmetic() ? std::max(1.0, pen_.widthF()) : std::max(1.0, pen_.widthF() * Stretch(transform_));
        const double spike = pen_.joinStyle() == Qt::MiterJoin ? std::max(1.0, pen_.miterLimit()) : 1.0;
        return width * spike + kMargin;
    }

    void Fill(const QRectF& area) { tiles_.Mark(area.adjusted(-kMargin, -kMargin, kMargin, kMargin)); }

    // Marks the tiles along the polyline in pieces no longer than half a
    // tile, each piece's box widened by the stroke's reach.
    void Stroke(const QPolygonF& polygon, bool closed) {
        // Splitting a segment keeps each box close to the line. One box for a long diagonal would
        // mark every tile in its bounding rectangle.
        const double reach = Reach();
        const qsizetype n = polygon.size();
        // A single point marks a square of the reach around it; no segments follow. An empty
        // polygon marks nothing.
        if (n == 1) tiles_.Mark(QRectF(polygon[0], polygon[0]).adjusted(-reach, -reach, reach, reach));
        const qsizetype segments = closed ? n : n - 1;
        for (qsizetype i = 0; i < segments; ++i) {
            // For a closed polygon the last segment wraps from the final point back to the first.
            const QPointF a = polygon[i], b = polygon[(i + 1) % n];
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            // Example: a 100 px segment with 32 px tiles is cut into ceil(100 / 16) = 7 pieces.
            const int pieces = std::max(1, int(std::ceil(length / (tiles_.Tile() / 2.0))));
            for (int k = 0; k < pieces; ++k) {
                const QPointF u = a + (b - a) * (double(k) / pieces), v = a + (b - a) * (double(k + 1) / pieces);
                const QRectF box = QRectF(u, v).normalized();
                tiles_.Mark(box.adjusted(-reach, -reach, reach, reach));
            }
        }
    }

    PaintedTiles& tiles_;
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    QPainter::RenderHints hints_;
};

// A tile size below 1 becomes 1, so the divisions never divide by zero, and a negative size counts
// as zero. Columns and rows round up. Example: 1000 px wide with 64 px tiles gives 16 columns, the
// last one 40 px wide.
PaintedTiles::PaintedTiles(const QSize& size, int tile)
    : size_(size),
      tile_(std::max(1, tile)),
      columns_((std::max(0, size.width()) + tile_ - 1) / tile_),
      rows_((std::max(0, size.height()) + tile_ - 1) / tile_),
      touched_(std::size_t(columns_) * rows_, 0),
      engine_(std::make_unique<TileRecordEngine>(*this)) {}

PaintedTiles::~PaintedTiles() = default;

QPaintEngine* PaintedTiles::paintEngine() const {
    return engine_.get();
}

QRect PaintedTiles::TileRect(int column, int row) const {
    // Example: on a 1000 px wide surface with 64 px tiles, column 15 starts at 960 and is clipped
    // to 40 px.
    return QRect(column * tile_, row * tile_, tile_, tile_).intersected(QRect(QPoint(0, 0), size_));
}

int PaintedTiles::TouchedCount() const {
    // Mark only ever writes 1, so counting ones counts the touched tiles.
    return int(std::count(touched_.begin(), touched_.end(), 1));
}

void PaintedTiles::Mark(const QRectF& area) {
    // A NaN coordinate marks everything rather than nothing.
    const bool unknown =
        std::isnan(area.left()) || std::isnan(area.right()) || std::isnan(area.top()) || std::isnan(area.bottom());
    // Tile indices are inclusive. Example: left 70 and right 130 with 64 px tiles give columns 1
    // through 2.
    const double c0 = unknown ? 0 : std::floor(area.left() / tile_),
                 c1 = unknown ? columns_ : std::floor(area.right() / tile_);
    const double r0 = unknown ? 0 : std::floor(area.top() / tile_),
                 r1 = unknown ? rows_ : std::floor(area.bottom() / tile_);
    // left is clamped into 0..columns and right into -1..columns-1. A rectangle wholly off the
    // surface therefore gives an empty fill range instead of wrapping to another row.
    const int left = int(std::clamp(c0, 0.0, double(columns_))), right = int(std::clamp(c1, -1.0, columns_ - 1.0));
    const int top = int(std::clamp(r0, 0.0, double(rows_))), bottom = int(std::clamp(r1, -1.0, rows_ - 1.0));
    for (int r = top; r <= bottom; ++r)
        std::fill(touched_.begin() + std::ptrdiff_t(r) * columns_ + left,
                  touched_.begin() + std::ptrdiff_t(r) * columns_ + right + 1, 1);
}

int PaintedTiles::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            // Example: 1000 px at 3780 dots per metre is 264.55 mm, which is reported as 265.
            return qRound(size_.width() * 1000.0 / kDotsPerMeter96);
        case PdmHeightMM:
            return qRound(size_.height() * 1000.0 / kDotsPerMeter96);
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // 3780 × 0.0254 = 96.012, which rounds to 96 dpi.
            return qRound(kDotsPerMeter96 * 0.0254);
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The scaled ratio is the scale constant itself, which stands for a device pixel ratio
            // of exactly 1.
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
    }
}

}  // namespace mivo
