/*
 * Draws measurement shapes onto a paint device and writes their value labels. DrawShape sets up a
 * pen from DrawData with antialiasing off, maps every point through ToCanvas, and draws lines,
 * circles, ellipses, rectangles and angle figures; the angle shapes also print their angle.
 * ShowDrawInfo computes the line, circle, ellipse or rectangle values into MeasureInfo, then
 * writes the label chosen by LineInfo, CircleInfo or RectInfo through WriteLabels. When
 * SavingPicture is set, both leave the stored values alone and print what MeasureInfo already
 * holds. For a square, DrawShape writes the snapped P2 back into draw, and ShowDrawInfo then reads
 * that snapped P2.
 */
#include "ShapePainter.h"

#include "RulerPainter.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mivo {
namespace {

QPoint Canvas(const QPointF& p) { return {ToCanvas(p.x()), ToCanvas(p.y())}; }

QPen ShapePen(const DrawData& draw) {
    // The width is clamped to 1..3: a stored width of 5 draws 3 pixels wide, and 0 draws 1.
    QPen pen(ToQColor(draw.PenColor), std::clamp(draw.PenWidth, 1, 3), Qt::SolidLine, Qt::RoundCap);
    SetPenStyle(pen, draw.PenStyle);
    return pen;
}

void Prepare(QPainter& p, const DrawData& draw) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setPen(ShapePen(draw));
    // With no brush, ellipses and rectangles are drawn as outlines only.
    p.setBrush(Qt::NoBrush);
}

void Line(QPainter& p, const QPointF& a, const QPointF& b) { p.drawLine(Canvas(a), Canvas(b)); }

void Ellipse(QPainter& p, const QPointF& topLeft, const QPointF& bottomRight) {
    const QPoint a = Canvas(topLeft), b = Canvas(bottomRight);
    // The corners may come in any order, so the box is rebuilt from the smaller and larger
    // coordinates. QRect(QPoint, QPoint) includes both corners, so the -1 keeps the size equal to
    // the distance: a=(10,10) and b=(20,30) give a 10 x 20 box.
    p.drawEllipse(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                        QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1)));
}

// A real circle: an ellipse on the surface when pixels are not square in mm.
void CircleAround(QPainter& p, const RealCircle& c) {
    // The box is the centre plus or minus the radii on each axis, so it is not square when radiusX
    // and radiusY differ.
    const QPointF r(c.radiusX_px, c.radiusY_px);
    Ellipse(p, c.centre - r, c.centre + r);
}

// The angle's mark and label, in the text colour.
void AngleLabel(QPainter& p, const AngleFigure& f, const MeasureInfo& measure, double degrees) {
    // A 4-pixel marker box drawn with the shape pen, before the painter state is saved.
    Ellipse(p, f.mark - QPointF(2, 2), f.mark + QPointF(2, 2));
    // save/restore keeps the larger font and the text colour from reaching the shape pen that
    // later drawing uses.
    p.save();
    p.setFont(LayerFont(12));
    p.setPen(ToQColor(measure.TextColor));
    const QFontMetrics fm(p.font());
    const QPoint at = Canvas(f.label);
    // drawText takes the baseline, so adding the ascent puts the top of the text at the label
    // point.
    p.drawText(at.x(), at.y() + fm.ascent(), AngleText(degrees));
    p.restore();
}

void DrawAngle(QPainter& p, const AngleFigure& f, const DrawData& draw, MeasureInfo& measure) {
    // Only live drawing refreshes the stored angle; while saving, the label repeats the value last
    // shown on screen.
    if (!draw.SavingPicture) measure.Angle = f.degrees;
    AngleLabel(p, f, measure, measure.Angle);
}

// The unit kind of a label (MeasureText): mm, mm², µm or µm², or none.
int Kind(const MeasureInfo& m, bool area) {
    // 0 hides the unit; otherwise areas get the even code (2 or 6) and lengths the odd code (1 or
    // 5).
    if (!m.ShowUnit) return 0;
    if (m.Micrometres) return area ? 6 : 5;
    return area ? 2 : 1;
}

// A value in mm (mm²) as the label writes it.
double Shown(const MeasureInfo& m, double value, bool area) {
    // One mm is 1e3 µm and one mm² is 1e6 µm², so 0.25 mm shows as 250 and 0.25 mm² as 250000.
    if (!m.Micrometres) return value;
    return area ? value * 1e6 : value * 1e3;
}

// Position in shape coordinates, a value in mm or mm², the prefix passed to DrawTextA, and whether
// the value is an area, which picks both the scaling and the unit kind.
struct Label {
    double x, y;
    double value;
    const char* prefix;
    bool area;
};

void WriteLabels(QPaintDevice& bitmap, const MeasureInfo& measure, std::initializer_list<Label> labels) {
    // Each call opens its own painter on the device with the size-8 font, separate from
    // DrawShape's painter.
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(LayerFont(8));
    p.setPen(ToQColor(measure.TextColor));
    for (const Label& l : labels)
        DrawTextA(p, ToCanvas(l.x), ToCanvas(l.y), Shown(measure, l.value, l.area), measure.Decimals, Kind(measure, l.area),
                  QString::fromLatin1(l.prefix));
}

// The circle labels: circumference, area, radius or diameter at P2 + (2, 2).
void CircleLabel(QPaintDevice& bitmap, const QPointF& a, const QPointF& b, const DrawData& draw,
                 MeasureInfo& measure, const MmPerPixel& s) {
    if (!draw.SavingPicture) {
        const CircleValues c = CircleFromDiameter(a, b, s);
        measure.Diameter = c.diameter;
        measure.Radius = c.radius;
        measure.Circumference = c.circumference;
        measure.CircleArea = c.area;
    }
    // Labels sit 2 right and 2 below P2: P2 at (100,50) puts the label at (102,52).
    const double x = b.x() + 2, y = b.y() + 2;
    // Modes 1 to 4 write circumference, area, radius or diameter; any other value writes nothing.
    switch (measure.CircleInfo) {
        case 1: WriteLabels(bitmap, measure, {{x, y, measure.Circumference, "C", false}}); break;
        case 2: WriteLabels(bitmap, measure, {{x, y, measure.CircleArea, "A", true}}); break;
        case 3: WriteLabels(bitmap, measure, {{x, y, measure.Radius, "R", false}}); break;
        case 4: WriteLabels(bitmap, measure, {{x, y, measure.Diameter, "D", false}}); break;
        default: break;
    }
}

void EllipseLabel(QPaintDevice& bitmap, const DrawData& draw, MeasureInfo& measure, const MmPerPixel& s) {
    const QPointF a(draw.X1, draw.Y1), b(draw.X2, draw.Y2);
    // Computed even while saving, because horizontalIsShort below still decides which prefix goes
    // where.
    const EllipseValues e = EllipseInBox(a, b, s);
    if (!draw.SavingPicture) {
        measure.ShortRadius = e.shortRadius;
        measure.LongRadius = e.longRadius;
        measure.ShortDiameter = e.shortDiameter;
        measure.LongDiameter = e.longDiameter;
        measure.Circumference = e.circumference;
        measure.CircleArea = e.area;
    }
    const double right = std::max(a.x(), b.x()), bottom = std::max(a.y(), b.y());
    const double mx = (a.x() + b.x()) / 2, my = (a.y() + b.y()) / 2;
    // A box no taller than 13 puts the middle row close to the bottom row, so the right label is
    // raised 13 to keep it apart from the bottom label. A height of 10 moves it from my+2 to
    // my-11.
    const double lift = std::abs(b.y() - a.y()) <= 13 ? 13 : 0;
    // The right-hand label belongs to the horizontal axis and the bottom label to the vertical
    // one; hShort decides which of them is marked short (s) and which long (l).
    const bool hShort = e.horizontalIsShort;
    switch (measure.CircleInfo) {
        case 1: WriteLabels(bitmap, measure, {{right + 2, my + 2, measure.Circumference, "C", false}}); break;
        case 2: WriteLabels(bitmap, measure, {{right + 2, my + 2, measure.CircleArea, "A", true}}); break;
        case 3:
            WriteLabels(bitmap, measure,
                        {{right + 2, my + 2 - lift, hShort ? measure.ShortRadius : measure.LongRadius,
                          hShort ? "sR" : "lR", false},
                         {mx + 2, bottom + 2, hShort ? measure.LongRadius : measure.ShortRadius, hShort ? "lR" : "sR",
                          false}});
            break;
        case 4:
            WriteLabels(bitmap, measure,
                        {{right + 2, my + 2 - lift, hShort ? measure.ShortDiameter : measure.LongDiameter,
                          hShort ? "sD" : "lD", false},
                         {mx + 2, bottom + 2, hShort ? measure.LongDiameter : measure.ShortDiameter,
                          hShort ? "lD" : "sD", false}});
            break;
        default: break;
    }
}

}  // namespace

void DrawShape(QPaintDevice& bitmap, DrawData& draw, MeasureInfo& measure, const MmPerPixel& s, ShapePhase phase,
               int clickCount) {
    // An empty device gets nothing drawn.
    if (IsEmptyDevice(bitmap)) return;
    const QPointF p1(draw.X1, draw.Y1), p3(draw.X3, draw.Y3), p4(draw.X4, draw.Y4);
    QPointF p2(draw.X2, draw.Y2);
    // The snapped corner is stored back in draw, so ShowDrawInfo and later redraws measure the
    // square rather than the raw mouse point.
    if (draw.ShapeType == kShapeSquare) {
        p2 = SquareCorner(p1, p2);
        draw.X2 = p2.x();
        draw.Y2 = p2.y();
    }
    QPainter p(&bitmap);
    Prepare(p, draw);
    const bool rubber = phase == ShapePhase::RubberBand;
    const bool multi = draw.ShapeType == kShapeAngle3 || draw.ShapeType == kShapeAngle4 ||
                       draw.ShapeType == kShapeCircle3 || draw.ShapeType == kShapeFillet3;
    // Until the first click of a multi-point shape, only the segment P1–P2 is shown.
    if (multi && clickCount == 0) {
        Line(p, p1, p2);
        return;
    }
    switch (draw.ShapeType) {
        case kShapeLine: Line(p, p1, p2); break;
        case kShapeCircle2: {
            const QPointF centre = (p1 + p2) / 2.0;
            CircleAround(p, RealCircleOnDiameter(p1, p2, s));
            // Mode 3 draws a radius from P2 to the centre. The full diameter shows while
            // rubber-banding or in mode 4.
            if (measure.CircleInfo == 3) Line(p, p2, centre);
            if (rubber || measure.CircleInfo == 4) Line(p, p2, p1);
            break;
        }
        case kShapeCircle3: {
            // While rubber-banding, the two chords P3–P4–P2 through the picked points are shown.
            if (rubber) {
                Line(p, p3, p4);
                Line(p, p4, p2);
            }
            const auto circle = RealCircleThroughPoints(p3, p4, p2, s);
            // With no circle through the three points, only the rubber-band chords are left.
            if (!circle) break;
            CircleAround(p, *circle);
            if (measure.CircleInfo == 3) Line(p, circle->centre, p2);
            // 2c − P2 reflects P2 through the centre: centre (50,50) and P2 (60,50) give (40,50),
            // so the line is a full diameter.
            if (measure.CircleInfo == 4) Line(p, 2.0 * circle->centre - p2, p2);
            break;
        }
        case kShapeEllipse: {
            Ellipse(p, p1, p2);
            const double right = std::max(p1.x(), p2.x()), bottom = std::max(p1.y(), p2.y());
            const QPointF mid = (p1 + p2) / 2.0;
            // Mode 3 draws half axes from the box middle to the right and bottom edges; mode 4
            // draws both full axes.
            if (measure.CircleInfo == 3) {
                Line(p, mid, QPointF(right, mid.y()));
                Line(p, mid, QPointF(mid.x(), bottom));
            } else if (measure.CircleInfo == 4) {
                Line(p, QPointF(p1.x(), mid.y()), QPointF(p2.x(), mid.y()));
                Line(p, QPointF(mid.x(), p1.y()), QPointF(mid.x(), p2.y()));
            }
            break;
        }
        case kShapeSquare:
        case kShapeRectangle: {
            // Same corner normalising and exclusive -1 as Ellipse.
            const QPoint a = Canvas(p1), b = Canvas(p2);
            p.drawRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                             QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1)));
            break;
        }
        case kShapeAngle3: {
            Line(p, p3, p4);
            Line(p, p4, p2);
            DrawAngle(p, ThreePointAngle(p3, p4, p2, s), draw, measure);
            break;
        }
        case kShapeAngle4: {
            Line(p, p3, p4);
            // The four-point angle is formed by two separate segments, P3–P4 and P1–P2.
            Line(p, p1, p2);
            DrawAngle(p, FourPointAngle(p3, p4, p1, p2, s), draw, measure);
            break;
        }
        case kShapeFillet3: {
            const AngleFigure f = ThreePointFillet(p3, p4, p2, s);
            Line(p, p3, p4);
            // The fillet's second line starts at f.reflected rather than at P4.
            Line(p, f.reflected, p2);
            DrawAngle(p, f, draw, measure);
            break;
        }
        default: break;
    }
}

void ShowDrawInfo(QPaintDevice& bitmap, const DrawData& draw, MeasureInfo& measure, const MmPerPixel& s,
                  bool calibrating) {
    if (IsEmptyDevice(bitmap)) return;
    QPointF p1(draw.X1, draw.Y1);
    const QPointF p2(draw.X2, draw.Y2);
    if (draw.ShapeType == kShapeCircle3) {
        const auto circle = RealCircleThroughPoints(QPointF(draw.X3, draw.Y3), QPointF(draw.X4, draw.Y4), p2, s);
        if (!circle) return;
        p1 = 2.0 * circle->centre - p2;  // the point opposite the third one
    }
    // No label is written when P1 and P2 differ by less than one unit on both axes: differences of
    // 0.7 and -0.4 both truncate to 0. For a three-point circle, P1 here is the reflected point.
    if (std::trunc(p1.x() - p2.x()) == 0 && std::trunc(p1.y() - p2.y()) == 0) return;
    switch (draw.ShapeType) {
        case kShapeLine:
            // While calibrating, the label shows the entered calibration length instead of the
            // measured one.
            if (!draw.SavingPicture) measure.LineLength = calibrating ? draw.CalibrationLength : LineLength_mm(p1, p2, s);
            if (measure.LineInfo == 1)
                WriteLabels(bitmap, measure, {{p2.x() + 2, p2.y() + 2, measure.LineLength, "L", false}});
            break;
        case kShapeCircle2:
        // For a three-point circle, P1 was replaced by the point opposite P2, so
        // CircleFromDiameter receives a true diameter.
        case kShapeCircle3: CircleLabel(bitmap, p1, p2, draw, measure, s); break;
        case kShapeEllipse: EllipseLabel(bitmap, draw, measure, s); break;
        case kShapeSquare:
        case kShapeRectangle: {
            if (!draw.SavingPicture) {
                const RectValues r = RectangleValues(p1, p2, s);
                measure.RectPerimeter = r.perimeter;
                measure.RectArea = r.area;
            }
            // The label goes beside whichever corner lies further right: P1 (80,10) with P2
            // (20,40) anchors it at (82,12).
            const QPointF at = p2.x() >= p1.x() ? p2 : p1;
            if (measure.RectInfo == 1)
                WriteLabels(bitmap, measure, {{at.x() + 2, at.y() + 2, measure.RectPerimeter, "P", false}});
            if (measure.RectInfo == 2)
                WriteLabels(bitmap, measure, {{at.x() + 2, at.y() + 2, measure.RectArea, "A", true}});
            break;
        }
        default: break;
    }
}

}  // namespace mivo
