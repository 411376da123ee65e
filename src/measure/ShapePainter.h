#pragma once
// Painting the measurement shapes and their labels on a layer, and the
// values they measure (into MeasureInfo). No widgets.
#include "Geometry.h"
#include "MeasureRecords.h"

#include <QImage>

namespace mivo {

// While the mouse moves the shape is a rubber band (a two-point circle shows
// its diameter, an ellipse the axes of the chosen mode); once placed it shows
// only the lines of the chosen mode.
enum class ShapePhase { RubberBand, Final };

// Draws the current shape of draw with its pen. clickCount is the number of
// clicks of a multi-point shape so far (0: only its first segment). Squares
// move P2 to the square's corner. Angle shapes write their own label (and
// MeasureInfo::Angle unless a picture is being saved).
void DrawShape(QPaintDevice& bitmap, DrawData& draw, MeasureInfo& measure, const MmPerPixel& s, ShapePhase phase,
               int clickCount = 1);

// Writes the measurement label of the current line, circle, ellipse, square,
// rectangle or three-point circle; computes the values first unless a
// picture is being saved (a saved picture then shows the numbers of the
// screen). While calibrating, a line's length is the calibration length.
void ShowDrawInfo(QPaintDevice& bitmap, const DrawData& draw, MeasureInfo& measure, const MmPerPixel& s,
                  bool calibrating = false);

}  // namespace mivo
