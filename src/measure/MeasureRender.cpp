#include "MeasureRender.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "LabelPlaces.h"
#include "PaintedTiles.h"
#include "ScaleBar.h"
#include "ScaleMath.h"

namespace mivo {
namespace {

// The records of a shape for the painter, its points scaled by (fx, fy). A
// square is drawn as the rectangle it was placed as: its corner was found
// on the picture, and a surface of another aspect must not move it.
void ToRecords(const dsRedoUndoList& shape, double fx, double fy, DrawData& draw, MeasureInfo& measure) {
    draw.NoStyle = false;
    draw.ShapeType = shape.ShapeType == kShapeSquare ? kShapeRectangle : shape.ShapeType;
    draw.X1 = shape.X1 * fx;
    draw.Y1 = shape.Y1 * fy;
    draw.X2 = shape.X2 * fx;
    draw.Y2 = shape.Y2 * fy;
    draw.X3 = shape.X3 * fx;
    draw.Y3 = shape.Y3 * fy;
    draw.X4 = shape.X4 * fx;
    draw.Y4 = shape.Y4 * fy;
    draw.PenWidth = shape.PenWidth;
    draw.PenStyle = shape.PenStyle;
    draw.PenColor = shape.PenColor;
    measure.LineInfo = shape.LineInfo;
    measure.CircleInfo = shape.CircleInfo;
    measure.RectInfo = shape.RectInfo;
    measure.ShowUnit = shape.ShowUnit;
    measure.Decimals = shape.Decimals;
    measure.TextColor = shape.TextColor;
}

}  // namespace

MeasureInfo MeasureShape(const dsRedoUndoList& shape, const QSize& picture, const RulerScaleControl& scale,
                         double calibrationLength_mm) {
    DrawData draw;
    MeasureInfo measure;
    ToRecords(shape, 1, 1, draw, measure);
    draw.CalibrationLength = calibrationLength_mm;
    // The painter computes the values as it draws; a one-pixel scratch layer
    // keeps the drawing cheap, and its labels take no place on a real layer.
    LabelPlaces scratchPlaces;
    QImage scratch(1, 1, QImage::Format_RGB32);
    const MmPerPixel s = MmPerSurfacePixel(ScaleForPicture(scale, picture), picture);
    DrawShape(scratch, draw, measure, s, ShapePhase::Final);
    ShowDrawInfo(scratch, draw, measure, s, scale.Calibrating);
    return measure;
}

void DrawRecordedShape(QPaintDevice& layer, const dsRedoUndoList& shape, const LayerView& view, ShapePhase phase,
                       int clickCount) {
    if (IsEmptyDevice(layer) || view.picture.isEmpty()) return;
    // Drawn alone, the label still keeps clear of the rulers.
    std::optional<LabelPlaces> own;
    if (!LabelPlaces::Current()) {
        own.emplace();
        if (!view.hideRuler)
            ReserveRulerBands(*own, view.scale.HorizontalPosition, view.scale.VerticalPosition,
                              QSize(layer.width(), layer.height()));
        for (const QRect& area : view.reserved) own->Reserve(area);
    }
    DrawData draw;
    MeasureInfo measure = MeasureShape(shape, view.picture, view.scale, view.calibrationLength_mm);
    ToRecords(shape, double(layer.width()) / view.picture.width(), double(layer.height()) / view.picture.height(), draw,
              measure);
    measure.Micrometres = ShownUnit(view.scale) == LengthUnit::Micrometre;
    // The values were taken on the picture: the layer shows them as they are.
    draw.SavingPicture = true;
    const MmPerPixel s =
        MmPerSurfacePixel(ScaleForPicture(view.scale, view.picture), QSize(layer.width(), layer.height()));
    DrawShape(layer, draw, measure, s, phase, clickCount);
    ShowDrawInfo(layer, draw, measure, s);
}

QString DrawRulers(QPaintDevice& layer, const LayerView& view) {
    bool drawn = false;
    const QSize picture = view.picture.isEmpty() ? QSize(layer.width(), layer.height()) : view.picture;
    const QString magnification = DrawScale(layer, RulerSpecOf(ScaleForPicture(view.scale, picture)),
                                            MagnificationOf(view.scale, view.saving, view.clientWidth),
                                            view.hideRuler, drawn);
    if (view.scaleBar) {
        const QSize surface(layer.width(), layer.height());
        const MmPerPixel perPixel = MmPerSurfacePixel(ScaleForPicture(view.scale, picture), surface);
        // On a layer pure white is transparent: the bar is just off it.
        DrawScaleBar(layer, ChooseScaleBar(perPixel.x, surface.width(), ShownUnit(view.scale)),
                     view.saving ? QColor(Qt::white) : QColor(254, 254, 254));
    }
    return magnification;
}

void DrawMeasurement(QPaintDevice& layer, std::span<const dsRedoUndoList> shapes, const LayerView& view) {
    // One pass: each label keeps clear of the rulers and of those before it.
    LabelPlaces places;
    DrawRulers(layer, view);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (int(i) != view.highlight) {
            DrawRecordedShape(layer, shapes[i], view);
            continue;
        }
        DrawRecordedShape(layer, Highlighted(shapes[i]), view);
    }
}

dsRedoUndoList Highlighted(const dsRedoUndoList& shape) {
    dsRedoUndoList marked = shape;
    marked.PenWidth = std::max(3, shape.PenWidth + 2);
    marked.PenStyle = 0;
    marked.PenColor = kHighlight;
    return marked;
}

void RubberBand(QImage& layer, const QImage& base, const dsRedoUndoList& shape, const LayerView& view, int clickCount) {
    // A fresh 8 MB layer per mouse move costs page faults; a layer of the
    // same size and format takes the base's pixels in place.
    if (layer.size() == base.size() && layer.format() == base.format() && !base.isNull()) {
        std::memcpy(layer.bits(), base.constBits(), static_cast<std::size_t>(base.sizeInBytes()));
        layer.setDotsPerMeterX(base.dotsPerMeterX());
        layer.setDotsPerMeterY(base.dotsPerMeterY());
    } else {
        layer = base.copy();
    }
    DrawRecordedShape(layer, shape, view, ShapePhase::RubberBand, clickCount);
}

namespace {

// Tiles of 32 x 32 pixels: 16 x 16 ones follow thin strokes closer, but the
// first pass then marks four times as many and the save is no faster.
constexpr int kTile = 32;
// Past this share of touched tiles, converting the whole picture at once
// (spread over threads by Qt) catches up with working tile by tile: with half
// the tiles of a 5 MP frame touched the tiles take about half its time.
constexpr double kTileShareLimit = 0.6;

// The transparent canvas the measurement is drawn on, kept between saves (one
// per thread that saves, as large as the last picture): a fresh 20 MB image
// costs a page fault on every page the drawing touches. Only the touched
// tiles are read, and they are cleared before drawing, so whatever an earlier
// drawing left elsewhere never reaches a picture.
QImage& CanvasOf(const QSize& size) {
    thread_local QImage canvas;
    if (canvas.size() != size) canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
    return canvas;
}

void Clear(QImage& canvas, const QRect& run) {
    for (int y = run.top(); y <= run.bottom(); ++y)
        std::memset(reinterpret_cast<QRgb*>(canvas.scanLine(y)) + run.left(), 0, 4 * std::size_t(run.width()));
}

// Whether eight canvas pixels are all clear, read as four 64-bit words.
bool ClearBlock(const QRgb* pixels) {
    std::uint64_t w[4];
    std::memcpy(w, pixels, sizeof w);
    return (w[0] | w[1] | w[2] | w[3]) == 0;
}

// Lays the drawn (opaque) pixels of the canvas over the 24-bit BGR picture.
// Most canvas pixels are clear: eight at a time are skipped with one test.
void LayOver(const QImage& canvas, QImage& picture, const QRect& run) {
    constexpr int kBlock = 8;
    for (int y = run.top(); y <= run.bottom(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(canvas.constScanLine(y)) + run.left();
        uchar* to = nullptr;
        for (int x0 = 0; x0 < run.width(); x0 += kBlock) {
            const int n = std::min(kBlock, run.width() - x0);
            if (n == kBlock && ClearBlock(from + x0)) continue;
            if (!to) to = picture.scanLine(y) + 3 * run.left();
            for (int x = x0; x < x0 + n; ++x) {
                if (from[x] == 0) continue;
                to[3 * x] = uchar(qBlue(from[x]));
                to[3 * x + 1] = uchar(qGreen(from[x]));
                to[3 * x + 2] = uchar(qRed(from[x]));
            }
        }
    }
}

// The runs of touched tiles along each row of tiles.
std::vector<QRect> TouchedRuns(const PaintedTiles& tiles) {
    std::vector<QRect> runs;
    for (int r = 0; r < tiles.Rows(); ++r) {
        for (int c = 0; c < tiles.Columns();) {
            if (!tiles.Touched(c, r)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < tiles.Columns() && tiles.Touched(c, r)) ++c;
            runs.push_back(tiles.TileRect(first, r).united(tiles.TileRect(c - 1, r)));
        }
    }
    return runs;
}

LayerView PictureView(const LayerView& view, const QSize& picture) {
    LayerView shapesView = view;
    if (shapesView.picture.isEmpty()) shapesView.picture = picture;
    return shapesView;
}

void SetLayerDensity(QImage& image) {
    const QImage layer = NewLayer(QSize(1, 1));
    image.setDotsPerMeterX(layer.dotsPerMeterX());
    image.setDotsPerMeterY(layer.dotsPerMeterY());
}

}  // namespace

bool DrawMeasuredTiles(QImage& picture, std::span<const dsRedoUndoList> shapes, const LayerView& view,
                       double maxTouchedShare) {
    if (picture.isNull() || picture.format() != QImage::Format_BGR888) return false;
    const ScopedTextScale textScale(TextScaleForWidth(picture.width()));
    const LayerView shapesView = PictureView(view, picture.size());
    PaintedTiles tiles(picture.size(), kTile);
    DrawMeasurement(tiles, shapes, shapesView);
    if (!tiles.Opaque() || tiles.TouchedCount() > maxTouchedShare * tiles.Columns() * tiles.Rows()) return false;
    const std::vector<QRect> runs = TouchedRuns(tiles);
    QImage& canvas = CanvasOf(picture.size());
    if (canvas.isNull()) return false;  // out of memory
    SetLayerDensity(canvas);
    for (const QRect& run : runs) Clear(canvas, run);
    DrawMeasurement(canvas, shapes, shapesView);
    for (const QRect& run : runs) LayOver(canvas, picture, run);
    SetLayerDensity(picture);
    return true;
}

void DrawMeasuredPicture(QImage& picture, std::span<const dsRedoUndoList> shapes, const LayerView& view) {
    if (picture.isNull()) return;
    if (DrawMeasuredTiles(picture, shapes, view, kTileShareLimit)) return;
    // The painter draws on 32-bit pixels natively; on 24-bit ones every span
    // goes through a conversion, which costs more than converting once.
    QImage canvas = picture.convertToFormat(QImage::Format_RGB32);
    SetLayerDensity(canvas);
    const ScopedTextScale textScale(TextScaleForWidth(canvas.width()));
    DrawMeasurement(canvas, shapes, PictureView(view, canvas.size()));
    picture = canvas.convertToFormat(QImage::Format_BGR888);
}

}  // namespace mivo
