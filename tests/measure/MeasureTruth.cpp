#include "MeasureTruth.h"

#include "MeasureClicks.h"
#include "MeasureRender.h"
#include "Micrometer.h"
#include "ScaleFile.h"
#include "ScaleMath.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mivo::truth {
namespace {

constexpr double kPi = std::numbers::pi;

// One picture shown in one window, measured with one set.
struct View {
    QSize picture;
    QSize client;
    RulerScaleControl scale;
    QString name;
    // The true scale of the picture (square pixels): the micrometer's field
    // for the default set; for a calibrated set, what the calibration line
    // the user pointed at says (its pixels over the typed length), so the
    // rows show what the program adds, not where the user pointed.
    double ppm = 0;

    double TruePpm() const { return ppm > 0 ? ppm : MicrometerPixelsPerMm(picture.width()); }
    double MmPerShownPixel() const { return picture.width() / TruePpm() / client.width(); }

    // The window pixel the user rests the pointer on to point at a picture
    // point: Qt reports its top left corner.
    QPointF Pointer(const QPointF& p) const {
        return {std::floor(p.x() * client.width() / picture.width()),
                std::floor(p.y() * client.height() / picture.height())};
    }
    // Where the user points: the centre of that window pixel, on the picture.
    QPointF Aimed(const QPointF& p) const {
        const QPointF w = Pointer(p);
        return {(w.x() + 0.5) * picture.width() / client.width(), (w.y() + 0.5) * picture.height() / client.height()};
    }
    // Its true place in mm.
    QPointF Mm(const QPointF& p) const { return Aimed(p) / TruePpm(); }
    // What the program takes from the pointer.
    QPointF Entered(const QPointF& p) const { return ComponentToPicture(Pointer(p), client, picture); }

    MeasureInfo Measure(int type, const QPointF& p1, const QPointF& p2, const QPointF& p3 = {},
                        const QPointF& p4 = {}) const {
        dsRedoUndoList s;
        s.ShapeType = type;
        const QPointF e1 = Entered(p1), e2 = Entered(p2), e3 = Entered(p3), e4 = Entered(p4);
        s.X1 = e1.x(), s.Y1 = e1.y(), s.X2 = e2.x(), s.Y2 = e2.y();
        s.X3 = e3.x(), s.Y3 = e3.y(), s.X4 = e4.x(), s.Y4 = e4.y();
        return MeasureShape(s, picture, scale);
    }
};

// The set the program starts with: the first built-in set, applied as the
// scale file's reader applies it.
RulerScaleControl DefaultSet() {
    RulerScaleControl s;
    BuiltInScaleList().Apply(0, s);
    return s;
}

enum class Kind { Length, Area, Angle };

Row MakeRow(const View& v, const QString& what, Kind kind, double truth, double measured, double perimeter_mm = 0,
            double shorterArm_mm = 0) {
    Row r;
    r.name = QStringLiteral("%1 %2").arg(v.name, what);
    r.truth = truth;
    r.measured = measured;
    r.error = measured - truth;
    double err_mm = std::abs(r.error);
    if (kind == Kind::Area) err_mm /= perimeter_mm;
    if (kind == Kind::Angle) err_mm = std::abs(r.error) * kPi / 180 * shorterArm_mm;
    r.error_px = err_mm / v.MmPerShownPixel();
    r.met = r.error_px <= kGoal_px;
    return r;
}

double Norm(const QPointF& p) { return std::hypot(p.x(), p.y()); }
double Cross(const QPointF& u, const QPointF& w) { return u.x() * w.y() - u.y() * w.x(); }
double Dot(const QPointF& u, const QPointF& w) { return u.x() * w.x() + u.y() * w.y(); }
double TrueAngle(const QPointF& u, const QPointF& w) { return std::atan2(std::abs(Cross(u, w)), Dot(u, w)) * 180 / kPi; }

// The circumradius of a triangle: abc / (4 area).
double Circumradius(const QPointF& a, const QPointF& b, const QPointF& c) {
    return Norm(b - a) * Norm(c - b) * Norm(a - c) / (2 * std::abs(Cross(b - a, c - a)));
}

// An ellipse's perimeter by many short chords.
double EllipsePerimeter(double a, double b) {
    double perimeter = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double t0 = 2 * kPi * i / n, t1 = 2 * kPi * (i + 1) / n;
        perimeter += std::hypot(a * (std::cos(t1) - std::cos(t0)), b * (std::sin(t1) - std::sin(t0)));
    }
    return perimeter;
}

void SyntheticView(const View& v, std::vector<Row>& rows) {
    const QPointF c(v.picture.width() / 2.0, v.picture.height() / 2.0);
    const double ppm = v.TruePpm();
    auto at = [&](double dx_mm, double dy_mm) { return c + QPointF(dx_mm, dy_mm) * ppm; };

    for (const double deg : {0.0, 30.0, 90.0, 137.0}) {
        const double a = deg * kPi / 180;
        const QPointF p1 = at(-0.15 * std::cos(a), 0.15 * std::sin(a)), p2 = at(0.15 * std::cos(a), -0.15 * std::sin(a));
        rows.push_back(MakeRow(v, QStringLiteral("line %1° length").arg(deg), Kind::Length, Norm(v.Mm(p2) - v.Mm(p1)),
                               v.Measure(kShapeLine, p1, p2).LineLength));
    }
    {  // two-point circle: a diameter at 20°
        const QPointF p1 = at(-0.2, -0.07), p2 = at(0.2, 0.07);
        const double d = Norm(v.Mm(p2) - v.Mm(p1));
        const MeasureInfo m = v.Measure(kShapeCircle2, p1, p2);
        rows.push_back(MakeRow(v, "2-point circle diameter", Kind::Length, d, m.Diameter));
        rows.push_back(MakeRow(v, "2-point circle circumference", Kind::Length, kPi * d, m.Circumference));
        rows.push_back(MakeRow(v, "2-point circle area", Kind::Area, kPi * d * d / 4, m.CircleArea, kPi * d));
    }
    {  // three-point circle through points of a 0.3 mm circle
        const QPointF a = at(0.3, 0), b = at(0.3 * std::cos(2.1), 0.3 * std::sin(2.1)), e = at(0, -0.3);
        const double d = 2 * Circumradius(v.Mm(a), v.Mm(b), v.Mm(e));
        const MeasureInfo m = v.Measure(kShapeCircle3, {}, e, a, b);
        rows.push_back(MakeRow(v, "3-point circle diameter", Kind::Length, d, m.Diameter));
        rows.push_back(MakeRow(v, "3-point circle area", Kind::Area, kPi * d * d / 4, m.CircleArea, kPi * d));
    }
    for (const double tall_mm : {0.2, 0.02}) {  // ellipses 0.4 mm wide
        const QPointF p1 = at(-0.2, -tall_mm / 2), p2 = at(0.2, tall_mm / 2);
        const QPointF box = v.Mm(p2) - v.Mm(p1);
        const double a = std::abs(box.x()) / 2, b = std::abs(box.y()) / 2;
        const double perimeter = EllipsePerimeter(a, b);
        const MeasureInfo m = v.Measure(kShapeEllipse, p1, p2);
        const QString what = QStringLiteral("ellipse 0.4x%1").arg(tall_mm);
        rows.push_back(MakeRow(v, what + " circumference", Kind::Length, perimeter, m.Circumference));
        rows.push_back(MakeRow(v, what + " area", Kind::Area, kPi * a * b, m.CircleArea, perimeter));
        rows.push_back(MakeRow(v, what + " long diameter", Kind::Length, 2 * std::max(a, b), m.LongDiameter));
        rows.push_back(MakeRow(v, what + " short diameter", Kind::Length, 2 * std::min(a, b), m.ShortDiameter));
    }
    {  // rectangle 0.40 x 0.25 mm
        const QPointF p1 = at(-0.2, -0.125), p2 = at(0.2, 0.125);
        const QPointF box = v.Mm(p2) - v.Mm(p1);
        const double w = std::abs(box.x()), h = std::abs(box.y());
        const MeasureInfo m = v.Measure(kShapeRectangle, p1, p2);
        rows.push_back(MakeRow(v, "rectangle perimeter", Kind::Length, 2 * (w + h), m.RectPerimeter));
        rows.push_back(MakeRow(v, "rectangle area", Kind::Area, w * h, m.RectArea, 2 * (w + h)));
    }
    for (const double deg : {30.0, 90.0, 179.9}) {  // arms of 0.3 and 0.25 mm around the centre
        const double a = deg * kPi / 180;
        const QPointF vertex = at(0, 0), armA = at(0.3, 0), armB = at(0.25 * std::cos(a), -0.25 * std::sin(a));
        const QPointF u = v.Mm(armA) - v.Mm(vertex), w = v.Mm(armB) - v.Mm(vertex);
        const double truth = TrueAngle(u, w), arm = std::min(Norm(u), Norm(w));
        const QString tag = QStringLiteral("%1°").arg(deg);
        // Three points: arm, vertex, arm; four: two lines through the vertex.
        rows.push_back(MakeRow(v, "3-point angle " + tag, Kind::Angle, truth,
                               v.Measure(kShapeAngle3, {}, armB, armA, vertex).Angle, 0, arm));
        rows.push_back(MakeRow(v, "4-point angle " + tag, Kind::Angle, std::min(truth, 180 - truth),
                               v.Measure(kShapeAngle4, vertex, armB, armA, vertex).Angle, 0, arm));
        rows.push_back(MakeRow(v, "fillet " + tag, Kind::Angle, 180 - truth,
                               v.Measure(kShapeFillet3, {}, armB, armA, vertex).Angle, 0, arm));
    }
}

QString ViewName(const QSize& picture, const QSize& client, const char* set) {
    return QStringLiteral("%1x%2 in %3x%4 %5")
        .arg(picture.width())
        .arg(picture.height())
        .arg(client.width())
        .arg(client.height())
        .arg(QLatin1String(set));
}

// ---- The micrometer -------------------------------------------------------

// A frame as the simulated camera delivers it at time t: the scale rendered
// with a margin for the stage's drift, cut at the drifted place.
QImage MicrometerFrame(const QSize& size, double t_s) {
    const int margin = kDriftAmplitude_px + 2;
    const QImage canvas = RenderMicrometer(size + QSize(2 * margin, 2 * margin), size.width());
    const Drift d = MicrometerDrift(t_s);
    return canvas.copy(margin + d.dx_px, margin + d.dy_px, size.width(), size.height());
}

struct Marks {
    std::vector<double> centres;  // x of each mark, in picture coordinates
    double base = 0;              // y of the base line's centre
};

// Finds the marks on the frame's pixels: the base line is the longest dark
// row; the marks are the dark runs just above it.
Marks FindMarks(const QImage& frame) {
    const int threshold = (kMicrometerBackground + kMicrometerLine) / 2;
    auto dark = [&](int x, int y) { return frame.constScanLine(y)[x] < threshold; };
    Marks m;
    int bestRow = 0, bestCount = -1, baseHeight = 0;
    for (int y = 0; y < frame.height(); ++y) {
        int count = 0;
        for (int x = 0; x < frame.width(); ++x) count += dark(x, y);
        if (count > bestCount) bestCount = count, bestRow = y, baseHeight = 1;
        else if (count == bestCount && y == bestRow + baseHeight) ++baseHeight;
    }
    m.base = bestRow + baseHeight / 2.0;
    const int row = bestRow - 2;
    for (int x = 0; x < frame.width();) {
        if (!dark(x, row)) {
            ++x;
            continue;
        }
        int end = x;
        while (end < frame.width() && dark(end, row)) ++end;
        m.centres.push_back((x + end) / 2.0);
        x = end;
    }
    return m;
}

// The calibration the user makes at a format: the line from mark 0 to mark
// 100 drawn in the calibration window (the picture fitted into 640 x 480 with
// its shape) and typed as 1.00 mm. `ppm` is the truth it sets: the pixels
// between the points pointed at.
struct Calibration {
    RulerScaleControl scale;
    double ppm = 0;
};
Calibration CalibratedAt(const QSize& picture, const Marks& m) {
    const QSize window = picture.scaled(640, 480, Qt::KeepAspectRatio);
    const View v{picture, window, DefaultSet(), {}};
    const QPointF from(m.centres[0], m.base), to(m.centres[100], m.base);
    DrawData line;
    line.ShapeType = kShapeLine;
    const QPointF a = v.Entered(from), b = v.Entered(to);
    line.X1 = a.x(), line.Y1 = a.y(), line.X2 = b.x(), line.Y2 = b.y();
    const QSize surface = SurfaceSize(window, picture);
    const Spans spans = SpansFromCalibration(CalibrationLinePixels(line, QSizeF(picture), surface.width()), 1.0,
                                             picture, surface.width());
    Calibration c{DefaultSet(), Norm(v.Aimed(to) - v.Aimed(from)) / 1.0};
    SetCalibration(c.scale, spans.pixelsPerMM, spans.picture);
    return c;
}

void MicrometerView(const View& v, const Marks& m, std::vector<Row>& rows) {
    auto mark = [&](int k) { return QPointF(m.centres[k], m.base); };
    for (const int k : {10, 50, 100})
        rows.push_back(MakeRow(v, QStringLiteral("mark 0 to %1").arg(k), Kind::Length, Norm(v.Mm(mark(k)) - v.Mm(mark(0))),
                               v.Measure(kShapeLine, mark(0), mark(k)).LineLength));
    // Ten divisions upright: the stage's marks turned a quarter.
    const double ten_px = m.centres[10] - m.centres[0];
    const QPointF top(m.centres[50], v.picture.height() / 2.0 - ten_px / 2), bottom = top + QPointF(0, ten_px);
    rows.push_back(MakeRow(v, "ten divisions upright", Kind::Length, Norm(v.Mm(bottom) - v.Mm(top)),
                           v.Measure(kShapeLine, top, bottom).LineLength));
}

}  // namespace

std::vector<QSize> PictureFormats() { return {{640, 480}, {1280, 720}, {1280, 1024}, {1920, 1080}}; }

std::vector<QSize> WindowSizes(const QSize& picture) {
    std::vector<QSize> sizes = {{400, 300},  {640, 480},   {800, 600},   {1024, 768}, {1280, 800},
                                {1280, 960}, {1600, 1200}, {1440, 1080}, {1920, 1080}};
    if (std::find(sizes.begin(), sizes.end(), picture) == sizes.end()) sizes.push_back(picture);
    return sizes;
}

std::vector<Row> SyntheticRows() {
    std::vector<Row> rows;
    for (const QSize picture : PictureFormats()) {
        const Calibration calibrated = CalibratedAt(picture, FindMarks(MicrometerFrame(picture, 3.7)));
        for (const QSize client : WindowSizes(picture)) {
            SyntheticView({picture, client, DefaultSet(), ViewName(picture, client, "default")}, rows);
            SyntheticView({picture, client, calibrated.scale, ViewName(picture, client, "calibrated"), calibrated.ppm},
                          rows);
        }
    }
    return rows;
}

std::vector<Row> MicrometerRows() {
    std::vector<Row> rows;
    for (const QSize picture : PictureFormats()) {
        const Marks m = FindMarks(MicrometerFrame(picture, 3.7));
        if (m.centres.size() != 101) {
            Row r;
            r.name = QStringLiteral("micrometer %1x%2 marks found: %3 of 101")
                         .arg(picture.width())
                         .arg(picture.height())
                         .arg(m.centres.size());
            rows.push_back(r);
            continue;
        }
        const Calibration calibrated = CalibratedAt(picture, m);
        // The calibration itself against the micrometer's true field: the
        // calibration window shows the picture at most 640 wide, so its
        // pointer rests on pixels of up to 3 picture pixels.
        Row span = MakeRow({picture, picture, calibrated.scale, ViewName(picture, picture, "calibrated")},
                           "horizontal span", Kind::Length, kFieldOfView_mm, calibrated.scale.HorizontalMM);
        span.met = std::abs(span.error) <= kFieldOfView_mm * kCalibrationGoal;
        span.relative = true;
        rows.push_back(span);
        for (const QSize client : WindowSizes(picture)) {
            MicrometerView({picture, client, DefaultSet(), ViewName(picture, client, "default micrometer")}, m, rows);
            MicrometerView({picture, client, calibrated.scale, ViewName(picture, client, "calibrated micrometer"),
                            calibrated.ppm},
                           m, rows);
        }
    }
    return rows;
}

std::vector<Row> CalibrationRows() {
    std::vector<Row> rows;
    // A line of line_px picture pixels typed as length_mm, drawn at the
    // picture's own size, measured again with the set it gave.
    const struct {
        QSize picture;
        double line_px, length_mm;
    } cases[] = {
        {{640, 480}, 500, 1.00},    {{640, 480}, 500, 0.23},   {{640, 480}, 500, 0.05},
        {{1280, 720}, 500, 0.05},   {{1280, 1024}, 500, 0.05}, {{1920, 1080}, 500, 0.05},
        {{1920, 1080}, 1500, 1.00}, {{640, 480}, 37, 0.30},
    };
    for (const auto& c : cases) {
        const QPointF start(20, 100);
        for (const bool upright : {false, true}) {
            const QPointF end = start + (upright ? QPointF(0, c.line_px) : QPointF(c.line_px, 0));
            if (end.y() > c.picture.height()) continue;
            const View v{c.picture, c.picture, DefaultSet(),
                         QStringLiteral("calibration %1x%2 %3 px as %4 mm%5")
                             .arg(c.picture.width())
                             .arg(c.picture.height())
                             .arg(c.line_px)
                             .arg(c.length_mm)
                             .arg(upright ? QStringLiteral(", upright line read back") : QString())};
            const Spans spans = SpansFromCalibration(c.line_px, c.length_mm, c.picture, c.picture.width());
            View after = v;
            SetCalibration(after.scale, spans.pixelsPerMM, spans.picture);
            Row r = MakeRow(v, QStringLiteral("reads"), Kind::Length, c.length_mm,
                            after.Measure(kShapeLine, start, end).LineLength);
            r.met = std::abs(r.error) <= c.length_mm * kCalibrationGoal;
            r.relative = true;
            rows.push_back(r);
        }
    }
    return rows;
}

QString FormatRow(const Row& r) {
    return QString::asprintf("%-72s %12.6f %12.6f %+11.2e %8.4f  %s", qPrintable(r.name), r.truth, r.measured, r.error,
                             r.error_px, r.met ? "met" : "MISSED");
}

}  // namespace mivo::truth
