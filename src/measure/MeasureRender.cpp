#include "MeasureRender.h"

#include <cstring>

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

MeasureInfo MeasureShape(const dsRedoUndoList& shape, const QSize& picture, const RulerScaleControl& scale) {
    DrawData draw;
    MeasureInfo measure;
    ToRecords(shape, 1, 1, draw, measure);
    // The painter computes the values as it draws; a one-pixel scratch layer
    // keeps the drawing cheap.
    QImage scratch(1, 1, QImage::Format_RGB32);
    const MmPerPixel s = MmPerSurfacePixel(scale, picture);
    DrawShape(scratch, draw, measure, s, ShapePhase::Final);
    ShowDrawInfo(scratch, draw, measure, s);
    return measure;
}

void DrawRecordedShape(QImage& layer, const dsRedoUndoList& shape, const LayerView& view, ShapePhase phase,
                       int clickCount) {
    if (layer.isNull() || view.picture.isEmpty()) return;
    DrawData draw;
    MeasureInfo measure = MeasureShape(shape, view.picture, view.scale);
    ToRecords(shape, double(layer.width()) / view.picture.width(), double(layer.height()) / view.picture.height(), draw,
              measure);
    // The values were taken on the picture: the layer shows them as they are.
    draw.SavingPicture = true;
    const MmPerPixel s = MmPerSurfacePixel(view.scale, layer.size());
    DrawShape(layer, draw, measure, s, phase, clickCount);
    ShowDrawInfo(layer, draw, measure, s);
}

QString DrawRulers(QImage& layer, const LayerView& view) {
    bool drawn = false;
    return DrawScale(layer, RulerSpecOf(view.scale), MagnificationOf(view.scale, view.saving, view.clientWidth),
                     view.hideRuler, drawn);
}

void DrawMeasurement(QImage& layer, std::span<const dsRedoUndoList> shapes, const LayerView& view) {
    DrawRulers(layer, view);
    for (const dsRedoUndoList& shape : shapes) DrawRecordedShape(layer, shape, view);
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

void DrawMeasuredPicture(QImage& picture, std::span<const dsRedoUndoList> shapes, const LayerView& view) {
    if (picture.isNull()) return;
    // The painter draws on 32-bit pixels natively; on 24-bit ones every span
    // goes through a conversion, which costs more than converting once.
    QImage canvas = picture.convertToFormat(QImage::Format_RGB32);
    const QImage layer = NewLayer(QSize(1, 1));
    canvas.setDotsPerMeterX(layer.dotsPerMeterX());
    canvas.setDotsPerMeterY(layer.dotsPerMeterY());
    LayerView shapesView = view;
    if (shapesView.picture.isEmpty()) shapesView.picture = canvas.size();
    DrawMeasurement(canvas, shapes, shapesView);
    picture = canvas.convertToFormat(QImage::Format_BGR888);
}

}  // namespace mivo
