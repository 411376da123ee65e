#pragma once
// Drawing the measurement on a layer of any size: the rulers and the shapes
// whose points are kept in picture pixels. Each shape is drawn from copies of
// its records, so the tool state is never touched, and its values are
// computed from its points and the active scale set, so the screen, a saved
// picture and a copied one show the same numbers. No widgets.
#include <QImage>
#include <QSize>

#include <QRect>
#include <vector>
#include <span>
#include <vector>

#include "MeasureHistory.h"
#include "RulerPainter.h"
#include "ShapePainter.h"

namespace mivo {

// What a layer shows and how large the picture under it is.
struct LayerView {
    QSize picture;            // the picture the points are in
    RulerScaleControl scale;  // the active set
    bool hideRuler = false;
    bool saving = false;  // a measured picture for saving or copying
    int clientWidth = 0;  // the component's width on screen (magnification)
    // While calibrating (scale.Calibrating) a line reads the typed length.
    double calibrationLength_mm = 0;
    // Areas of the layer a shape's label keeps clear of besides the rulers'
    // bands: the rulers' own labels when they are on a layer of their own.
    std::vector<QRect> reserved;
    // A scale bar with the rulers (ScaleBar.h).
    bool scaleBar = false;
    // The shape (index in the shapes drawn) drawn highlighted; -1 none.
    int highlight = -1;
};

// The values of a shape measured on the picture (points in picture pixels),
// with the set as it applies to the picture's shape. While calibrating, a
// line's length is calibrationLength_mm.
MeasureInfo MeasureShape(const dsRedoUndoList& shape, const QSize& picture, const RulerScaleControl& scale,
                         double calibrationLength_mm = 0);

// Draws one shape on the layer, its points mapped from the picture to the
// layer. clickCount and phase as for DrawShape (a half-built shape).
void DrawRecordedShape(QPaintDevice& layer, const dsRedoUndoList& shape, const LayerView& view,
                       ShapePhase phase = ShapePhase::Final, int clickCount = 1);

// The rulers (and the magnification label) on the layer; returns the
// magnification's screen text.
QString DrawRulers(QPaintDevice& layer, const LayerView& view);

// The shape as a selected result shows it: thicker, solid, in kHighlight.
dsRedoUndoList Highlighted(const dsRedoUndoList& shape);

// The rulers and every shape in one pass, on the layer as it is (the shape
// at view.highlight highlighted).
void DrawMeasurement(QPaintDevice& layer, std::span<const dsRedoUndoList> shapes, const LayerView& view);

// The layer of a mouse move: the base (the rulers and the finished shapes)
// copied into layer, reusing its pixels when nothing else holds them, with
// the shape being placed over it.
void RubberBand(QImage& layer, const QImage& base, const dsRedoUndoList& shape, const LayerView& view, int clickCount);

// The measured picture: the rulers and the shapes drawn straight onto the
// picture (its points scaled from view.picture to the picture's size), text
// sized as on the layers. The picture becomes 24-bit BGR at 96 dpi.
void DrawMeasuredPicture(QImage& picture, std::span<const dsRedoUndoList> shapes, const LayerView& view);

// DrawMeasuredPicture for a 24-bit BGR picture without converting it: a first
// pass that draws nothing finds the tiles the drawing touches; the drawing is
// made on a transparent 32-bit canvas in those tiles and its pixels laid over
// the picture. Returns false and leaves the picture alone when it is not
// 24-bit BGR, the drawing blends with the picture (antialiasing,
// translucency), or more than maxTouchedShare (0..1) of the tiles would be
// touched.
bool DrawMeasuredTiles(QImage& picture, std::span<const dsRedoUndoList> shapes, const LayerView& view,
                       double maxTouchedShare);

}  // namespace mivo
