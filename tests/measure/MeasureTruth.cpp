#include "MeasureTruth.h"

#include "Geometry.h"
#include "Micrometer.h"
#include "ScaleMath.h"
#include "ShapePainter.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <numbers>

namespace mivo::truth {
namespace {

constexpr double kPi = std::numbers::pi;

// One picture shown in one window.
struct View {
    QSize picture;
    QSize client;
    RulerScaleControl scale;
    QString name;

    QSize Surface() const { return SurfaceSize(client, picture); }
    MmPerPixel Scale() const { return MmPerSurfacePixel(scale, Surface()); }
    double MmPerPicturePixelX() const { return scale.HorizontalMM / picture.width(); }
    double MmPerPicturePixelY() const { return scale.VerticalMM / picture.height(); }
    double MmPerShownPixel() const { return scale.HorizontalMM / client.width(); }

    // The window pixel over a picture point, and the point at its centre.
    QPoint WindowPixel(const QPointF& picturePoint) const {
        return {static_cast<int>(std::floor(picturePoint.x() * client.width() / picture.width())),
                static_cast<int>(std::floor(picturePoint.y() * client.height() / picture.height()))};
    }
    QPointF OnPixelCentre(const QPointF& picturePoint) const {
        const QPoint w = WindowPixel(picturePoint);
        return {(w.x() + 0.5) * picture.width() / client.width(), (w.y() + 0.5) * picture.height() / client.height()};
    }
    // The true position of a picture point in mm, independent of the surface.
    QPointF Mm(const QPointF& picturePoint) const {
        return {picturePoint.x() * MmPerPicturePixelX(), picturePoint.y() * MmPerPicturePixelY()};
    }
    // What the program measures with: the clicked pixel through the mapping.
    QPointF Clicked(const QPointF& picturePoint) const {
        return WindowToSurface(WindowPixel(picturePoint), client, Surface());
    }
};

RulerScaleControl TrueSet(const QSize& picture) {
    RulerScaleControl s;
    const double ppm = MicrometerPixelsPerMm(picture.width());
    SetSpans(s, static_cast<int>(std::lround(picture.width() / ppm * 100)),
             static_cast<int>(std::lround(picture.height() / ppm * 100)));
    return s;
}

std::vector<QSize> WindowSizes(const QSize& picture) {
    return {{400, 300},  {640, 480},  {800, 600},   {1024, 768}, {1280, 800},
            {1280, 960}, {1600, 1200}, {1440, 1080}, {1920, 1080}, picture};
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

double TrueAngle(const QPointF& u, const QPointF& w) {
    return std::atan2(std::abs(u.x() * w.y() - u.y() * w.x()), u.x() * w.x() + u.y() * w.y()) * 180 / kPi;
}

double Norm(const QPointF& p) { return std::hypot(p.x(), p.y()); }

void SyntheticView(const View& v, std::vector<Row>& rows) {
    const MmPerPixel s = v.Scale();
    const QPointF c(v.picture.width() / 2.0, v.picture.height() / 2.0);
    const double ppmX = 1 / v.MmPerPicturePixelX(), ppmY = 1 / v.MmPerPicturePixelY();
    auto at = [&](double dx_mm, double dy_mm) { return v.OnPixelCentre(c + QPointF(dx_mm * ppmX, dy_mm * ppmY)); };

    for (const double deg : {0.0, 30.0, 137.0}) {
        const double a = deg * kPi / 180;
        const QPointF p1 = at(-0.3 * std::cos(a), 0.3 * std::sin(a)), p2 = at(0.3 * std::cos(a), -0.3 * std::sin(a));
        rows.push_back(MakeRow(v, QStringLiteral("line %1° length").arg(deg), Kind::Length, Norm(v.Mm(p2) - v.Mm(p1)),
                               LineLength_mm(v.Clicked(p1), v.Clicked(p2), s)));
    }
    {  // two-point circle: a diameter at 20°
        const QPointF p1 = at(-0.2, -0.07), p2 = at(0.2, 0.07);
        const double d = Norm(v.Mm(p2) - v.Mm(p1));
        const CircleValues m = CircleFromDiameter(v.Clicked(p1), v.Clicked(p2), s);
        rows.push_back(MakeRow(v, "2-point circle diameter", Kind::Length, d, m.diameter));
        rows.push_back(MakeRow(v, "2-point circle circumference", Kind::Length, kPi * d, m.circumference));
        rows.push_back(MakeRow(v, "2-point circle area", Kind::Area, kPi * d * d / 4, m.area, kPi * d));
    }
    {  // three-point circle through points of a 0.3 mm radius circle
        const QPointF a = at(0.3, 0), b = at(0.3 * std::cos(2.1), 0.3 * std::sin(2.1)), e = at(0, -0.3);
        // The true circle through the three (snapped) points, in mm.
        const auto mmCircle = CircleThroughPoints(v.Mm(a) * 1000, v.Mm(b) * 1000, v.Mm(e) * 1000);
        const auto pxCircle = RealCircleThroughPoints(v.Clicked(a), v.Clicked(b), v.Clicked(e), s);
        if (mmCircle && pxCircle) {
            const QPointF third = v.Clicked(e);
            const QPointF opposite = 2.0 * pxCircle->centre - third;
            rows.push_back(MakeRow(v, "3-point circle diameter", Kind::Length, 2 * mmCircle->radius_px / 1000,
                                   CircleFromDiameter(opposite, third, s).diameter));
        }
    }
    for (const double tall_px : {100.0, 10.0}) {  // ellipses 200 x 100 and 200 x 10 pixels of 640
        const double w_mm = 200 * v.scale.HorizontalMM / 640, h_mm = tall_px * v.scale.HorizontalMM / 640;
        const QPointF p1 = at(-w_mm / 2, -h_mm / 2), p2 = at(w_mm / 2, h_mm / 2);
        const QPointF box = v.Mm(p2) - v.Mm(p1);
        const double a = std::abs(box.x()) / 2, b = std::abs(box.y()) / 2;
        // The true perimeter by many short chords.
        double perimeter = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            const double t0 = 2 * kPi * i / n, t1 = 2 * kPi * (i + 1) / n;
            perimeter += std::hypot(a * (std::cos(t1) - std::cos(t0)), b * (std::sin(t1) - std::sin(t0)));
        }
        const EllipseValues m = EllipseInBox(v.Clicked(p1), v.Clicked(p2), s);
        const QString what = QStringLiteral("ellipse 200x%1").arg(tall_px);
        rows.push_back(MakeRow(v, what + " circumference", Kind::Length, perimeter, m.circumference));
        rows.push_back(MakeRow(v, what + " area", Kind::Area, kPi * a * b, m.area, perimeter));
        rows.push_back(MakeRow(v, what + " long diameter", Kind::Length, 2 * std::max(a, b), m.longDiameter));
        rows.push_back(MakeRow(v, what + " short diameter", Kind::Length, 2 * std::min(a, b), m.shortDiameter));
    }
    {  // rectangle 0.40 x 0.25 mm
        const QPointF p1 = at(-0.2, -0.125), p2 = at(0.2, 0.125);
        const QPointF box = v.Mm(p2) - v.Mm(p1);
        const double w = std::abs(box.x()), h = std::abs(box.y());
        const RectValues m = RectangleValues(v.Clicked(p1), v.Clicked(p2), s);
        rows.push_back(MakeRow(v, "rectangle perimeter", Kind::Length, 2 * (w + h), m.perimeter));
        rows.push_back(MakeRow(v, "rectangle area", Kind::Area, w * h, m.area, 2 * (w + h)));
    }
    for (const double deg : {30.0, 90.0, 179.9}) {  // arms of 0.3 and 0.25 mm around the centre
        const double a = deg * kPi / 180;
        const QPointF vertex = at(0, 0), armA = at(0.3, 0), armB = at(0.25 * std::cos(a), -0.25 * std::sin(a));
        const QPointF u = v.Mm(armA) - v.Mm(vertex), w = v.Mm(armB) - v.Mm(vertex);
        const double truth = TrueAngle(u, w), arm = std::min(Norm(u), Norm(w));
        const QString tag = QStringLiteral("%1°").arg(deg);
        rows.push_back(MakeRow(v, "3-point angle " + tag, Kind::Angle, truth,
                               ThreePointAngle(v.Clicked(armA), v.Clicked(vertex), v.Clicked(armB), s).degrees, 0, arm));
        rows.push_back(MakeRow(v, "4-point angle " + tag, Kind::Angle, std::min(truth, 180 - truth),
                               FourPointAngle(v.Clicked(armA), v.Clicked(vertex), v.Clicked(vertex),
                                              v.Clicked(armB), s)
                                   .degrees,
                               0, arm));
        rows.push_back(MakeRow(v, "fillet " + tag, Kind::Angle, 180 - truth,
                               ThreePointFillet(v.Clicked(armA), v.Clicked(vertex), v.Clicked(armB), s).degrees, 0,
                               arm));
    }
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
    double longTop = 0;           // y of the top of mark 0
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
    if (!m.centres.empty()) {
        const int x0 = static_cast<int>(m.centres.front());
        int y = row;
        while (y > 0 && dark(x0, y - 1)) --y;
        m.longTop = y + 0.5;
    }
    return m;
}

void MicrometerView(const QSize& picture, std::vector<Row>& rows) {
    View v{picture, picture, TrueSet(picture),
           QStringLiteral("micrometer %1x%2").arg(picture.width()).arg(picture.height())};
    const Marks m = FindMarks(MicrometerFrame(picture, 3.7));
    if (m.centres.size() != 101) {
        Row r;
        r.name = v.name + QStringLiteral(" marks found: %1 of 101").arg(m.centres.size());
        rows.push_back(r);
        return;
    }
    const MmPerPixel s = v.Scale();
    auto mark = [&](int k) { return v.Clicked(QPointF(m.centres[k], m.base)); };
    for (const int k : {10, 50, 100})
        rows.push_back(MakeRow(v, QStringLiteral("mark 0 to %1").arg(k), Kind::Length, k * kDivision_mm,
                               LineLength_mm(mark(0), mark(k), s)));
    rows.push_back(MakeRow(v, "circle over marks 0 to 100 diameter", Kind::Length, 1.0,
                           CircleFromDiameter(mark(0), mark(100), s).diameter));
    const QPointF top = v.Clicked(QPointF(m.centres[0], m.longTop));
    rows.push_back(MakeRow(v, "base line to mark 0 angle", Kind::Angle, 90,
                           ThreePointAngle(mark(100), mark(0), top, s).degrees, 0,
                           LineLength_mm(mark(0), top, s)));

    // Calibration: the line from mark 0 to mark 100 given as 1.00 mm.
    const QSize surface = v.Surface();
    const Spans spans = SpansFromCalibration(LineLength_mm(mark(0), mark(100), {1, 1}), 1.0, picture, surface.width());
    RulerScaleControl calibrated;
    SetSpans(calibrated, spans.horizontal, spans.vertical);
    View after = v;
    after.scale = calibrated;
    const auto spanRow = [&](const char* what, double truth, double measured) {
        Row r = MakeRow(v, QStringLiteral("calibrated %1 span").arg(what), Kind::Length, truth, measured);
        r.met = std::abs(measured - truth) <= truth * 0.001;  // within 0.1 %
        return r;
    };
    rows.push_back(spanRow("horizontal", v.scale.HorizontalMM, calibrated.HorizontalMM));
    rows.push_back(spanRow("vertical", v.scale.VerticalMM, calibrated.VerticalMM));
    rows.push_back(MakeRow(after, "after calibration, mark 0 to 100", Kind::Length, 1.0,
                           LineLength_mm(mark(0), mark(100), after.Scale())));
}

}  // namespace

std::vector<Row> SyntheticRows() {
    std::vector<Row> rows;
    for (const QSize picture : {QSize(640, 480), QSize(1920, 1080)})
        for (const QSize client : WindowSizes(picture)) {
            View v{picture, client, TrueSet(picture),
                   QStringLiteral("%1x%2 in %3x%4")
                       .arg(picture.width())
                       .arg(picture.height())
                       .arg(client.width())
                       .arg(client.height())};
            SyntheticView(v, rows);
        }
    return rows;
}

std::vector<Row> MicrometerRows() {
    std::vector<Row> rows;
    MicrometerView({640, 480}, rows);
    MicrometerView({1920, 1080}, rows);
    return rows;
}

QString FormatRow(const Row& r) {
    return QString::asprintf("%-58s %12.6f %12.6f %+11.2e %8.4f  %s", qPrintable(r.name), r.truth, r.measured, r.error,
                             r.error_px, r.met ? "met" : "MISSED");
}

}  // namespace mivo::truth
