/*
 * Draws the measurement overlay: rulers with ticks and numbered labels along chosen edges or
 * centre lines, magnification readouts in the top-right corner, and measurement value labels.
 * DrawScale is the entry point. It works out the label unit and pixels per unit from the spans in
 * mm, then draws ruler lines, ticks and labels on one painter. It then reserves the ruler bands
 * with the current LabelPlaces and finishes with DrawMagnification. Label sizes and tick lengths
 * grow together through a thread-local factor set by ScopedTextScale. Text is drawn with both
 * antialiasing hints off, in pixel-sized fonts.
 */
#include "RulerPainter.h"

#include "LabelPlaces.h"
#include "ScaleMath.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mivo {
namespace {

// Tick lengths in pixels at text scale 1, for whole, half and tenth steps; TickPixels scales them.
constexpr int kMajorTick = 40;
constexpr int kHalfTick = 20;
constexpr int kTenthTick = 10;
constexpr int kDotsPerMeter96 = 3780;  // 96 dpi

// Whole steps in n: n is a product of floats, so a hair below a whole number
// counts as that number.
int Count(double n) { return static_cast<int>(std::floor(n + 1e-9)); }

// With both hints off, lines and text land on whole pixels in a single colour, and PaintedTiles'
// engine does not count such draws as blended.
void PrepareText(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
}

// The text metrics of the ruler font.
struct Metrics {
    // d1 and d3 are the widths of "0" and "000", and dl is the room kept for a span label. th is
    // the line height, and fh is the negative pixel size, so adding fh moves a position up.
    int d1, d3, dl, th, fh;
};

// One ruler's tick families: step in pixels, tick length, how many steps.
struct Family {
    // n may be fractional; it is the span divided by the step. Count takes its whole part.
    double step;
    int length;
    double n;
};

}  // namespace

// 3780 dots per metre is 96 dpi; the layer starts white and fully opaque.
QImage NewLayer(const QSize& size) {
    QImage layer(size, QImage::Format_RGB32);
    layer.fill(0xFFFFFFFFu);
    layer.setDotsPerMeterX(kDotsPerMeter96);
    layer.setDotsPerMeterY(kDotsPerMeter96);
    return layer;
}

// Example: 8 pt is 10.67, which gives 11 px, and 16 pt is 21.33, which gives 21 px.
int PointsToPixels(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0 - 0.01)); }

namespace {
// Each thread has its own scale, and it starts at 1.
thread_local double t_textScale = 1.0;
}  // namespace

// Widths of 640 px or less give 1; a 1920 px width gives 3.
double TextScaleForWidth(int width_px) { return std::max(1.0, width_px / 640.0); }

// The previous scale is restored in the destructor, so nested scopes unwind in order. Scales below
// 1 are raised to 1.
ScopedTextScale::ScopedTextScale(double scale) : previous_(t_textScale) { t_textScale = std::max(scale, 1.0); }
ScopedTextScale::~ScopedTextScale() { t_textScale = previous_; }

int LabelPixels(int points) {
    // The point size is rounded to pixels first and then scaled and rounded again. Example: 8 pt
    // gives 11 px, and at scale 3 gives 33 px.
    return static_cast<int>(std::lround(PointsToPixels(points) * t_textScale));
}

namespace {
// A tick's length at the current text scale: the ticks and the numbers under
// them grow together, so a saved picture shown scaled looks as the screen did.
int TickPixels(int length) { return static_cast<int>(std::lround(length * t_textScale)); }
}  // namespace

// A pixel size makes the font independent of the device's dpi, and NoAntialias keeps glyphs
// single-coloured.
QFont LayerFont(int points, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(LabelPixels(points));
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The lowest byte is red, the next green, the third blue; for example, 0x0000FF gives pure red.
QColor ToQColor(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Codes 2 to 5 pick dash patterns; every other code, including 0 and 1, draws solid.
void SetPenStyle(QPen& pen, int style) {
    switch (style) {
        case 2: pen.setStyle(Qt::DashLine); break;
        case 3: pen.setStyle(Qt::DotLine); break;
        case 4: pen.setStyle(Qt::DashDotLine); break;
        case 5: pen.setStyle(Qt::DashDotDotLine); break;
        default: pen.setStyle(Qt::SolidLine); break;
    }
}

// Direction 0 draws a horizontal line, and any other direction a vertical one. The sign of length
// decides which way it runs. Example: length 40 from 0 covers 0..39, and length -40 from 480
// covers 480..441; both are 40 pixels.
void DrawHV(QPainter& painter, int direction, double cross, double start, int length) {
    const int c = static_cast<int>(cross);
    const int s = static_cast<int>(start);
    if (length == 0) return;
    // The far end is not drawn, as with a pen moved from point to point.
    const int e = s + length + (length > 0 ? -1 : 1);
    if (direction == 0)
        painter.drawLine(s, c, e, c);
    else
        painter.drawLine(c, s, c, e);
}

// Kind 0 adds no unit, 4 adds cm, and 5 and 6 add µm; every other kind adds mm. Example: (12.5, 2,
// 4, "H") gives "H=12.50cm". The squared sign for kinds 2 and 6 is not in the string; DrawTextA
// draws it.
QString MeasureText(double value, int decimals, int unitKind, const QString& prefix) {
    QString text = prefix.isEmpty() ? QString() : prefix + u'=';
    text += QString::number(value, 'f', decimals);
    if (unitKind == 4)
        text += QStringLiteral("cm");
    else if (unitKind == 5 || unitKind == 6)
        text += QStringLiteral("\u00B5m");
    else if (unitKind != 0)
        text += QStringLiteral("mm");
    return text;
}

void DrawTextA(QPainter& painter, int x, int y, double value, int decimals, int unitKind, const QString& prefix) {
    QFont font = painter.font();
    // Only the pixel size changes; family and weight come from the painter's current font, and the
    // font stays set after the call.
    font.setPixelSize(LabelPixels(8));
    painter.setFont(font);
    PrepareText(painter);
    const QFontMetrics fm(font);
    const QString text = MeasureText(value, decimals, unitKind, prefix);
    // The width includes a "2" for squared kinds, so the clamp below keeps the raised sign inside
    // the device too.
    const int width = fm.horizontalAdvance(text) + (unitKind == 2 || unitKind == 6 ? fm.horizontalAdvance(QStringLiteral("2")) : 0);
    // Whole inside the device: a label near the right or bottom edge moves in.
    if (const QPaintDevice* device = painter.device()) {
        // min is applied before max, so a label wider than the device ends at x = 0.
        x = std::max(0, std::min(x, device->width() - width - 1));
        y = std::max(0, std::min(y, device->height() - fm.height()));
        // Clear of the rulers and of the labels placed before it.
        if (LabelPlaces* places = LabelPlaces::Current()) {
            // Place may move the box to avoid reserved areas; only its new position is used.
            const QRect placed =
                places->Place(QRect(x, y, width + 1, fm.height()), QRect(0, 0, device->width(), device->height()));
            x = placed.x();
            y = placed.y();
        }
    }
    painter.drawText(x, y + fm.ascent(), text);
    // The raised "2" sits half a line higher, but never above the top edge.
    if (unitKind == 2 || unitKind == 6)
        painter.drawText(x + fm.horizontalAdvance(text), std::max(0, y - fm.height() / 2) + fm.ascent(),
                         QStringLiteral("2"));
}

RulerSpec RulerSpecOf(const RulerScaleControl& scale) {
    // The micrometre flag follows the unit the lengths are shown in; RulerSpecOf copies the other
    // fields unchanged.
    return {scale.VerticalPosition, scale.HorizontalPosition, scale.VerticalOrigin, scale.HorizontalOrigin,
            scale.VerticalMM,       scale.HorizontalMM,       scale.RulerColor,
            ShownUnit(scale) == LengthUnit::Micrometre};
}

MagnificationView MagnificationOf(const RulerScaleControl& scale, bool saving, int clientWidth) {
    return {scale.ShowMagnification, saving, scale.SavedImageMagMode, clientWidth, scale.HorizontalMM,
            scale.ScreenMMPerPixel};
}

QString DrawMagnification(QPaintDevice& bitmap, const MagnificationView& view) {
    if (!view.show || IsEmptyDevice(bitmap)) return {};
    // Mode -1 is on screen, with the bare value. When saving, mode 1 gives "S:", 2 gives "P:", 3
    // gives both, and 0 shows nothing.
    const int mode = view.saving ? view.savedMode : -1;  // -1: on screen
    if (mode == 0) return {};
    const int w = view.saving ? bitmap.width() : view.clientWidth;
    // On screen, a bitmap narrower than the client area right-aligns the text at the bitmap's
    // edge, while the magnification still uses the client width.
    const int right = !view.saving && bitmap.width() < view.clientWidth ? bitmap.width() : w;
    const double screen = ScreenMagnification(w, view.horizontalMM, view.screenMmPerPixel);
    const double printing = PrintingMagnification(w, view.horizontalMM);
    QStringList texts;
    QString screenText;
    // Without the monitor's width the screen magnification is not known:
    // "0.0X" would be a wrong number, so it is left out.
    if (screen > 0 && mode == -1) {
        screenText = QString::asprintf("%0.1fX", screen);
        texts << screenText;
    }
    if (screen > 0 && (mode == 1 || mode == 3)) {
        screenText = QString::asprintf("S:%0.1fX", screen);
        texts << screenText;
    }
    if (mode == 2 || mode == 3) texts << QString::asprintf("P:%0.1fX", printing);

    QPainter p(&bitmap);
    PrepareText(p);
    const QFont font = LayerFont(16);
    p.setFont(font);
    const QFontMetrics fm(font);
    // The texts stack downward from the top at the right edge. Each box is reserved first, so
    // labels placed later avoid it.
    int y = 0;
    for (const QString& text : texts) {
        const int width = fm.horizontalAdvance(text);
        const QRect box(right - width, y, width, fm.height());
        if (LabelPlaces* places = LabelPlaces::Current()) places->Reserve(box);
        p.fillRect(box, Qt::black);
        p.setPen(ToQColor(0x00FFFF));
        p.drawText(box.left(), y + fm.ascent(), text);
        y += fm.height();
    }
    // The return value is the screen text, prefixed with "S:" when saving, or empty when it is not
    // shown.
    return screenText;
}

namespace {

void DrawHorizontalRuler(QPainter& p, const RulerSpec& s, int W, int H, double px, double nH) {
    const int cx = W / 2;
    // Position 1 draws at the top and 2 at the middle row; any other value draws at the bottom
    // row, H - 1.
    const int y0 = s.horizontalPosition == 1 ? 0 : s.horizontalPosition == 2 ? H / 2 : H - 1;
    p.drawLine(0, y0, W, y0);
    // All three families cover the same span, because their step counts grow as their steps
    // shrink: n, 2n and 10n.
    const Family families[] = {{px, TickPixels(kMajorTick), nH},
                               {px / 2, TickPixels(kHalfTick), 2 * nH},
                               {px / 10, TickPixels(kTenthTick), 10 * nH}};
    for (const Family& f : families) {
        // At the bottom the ticks start at H with a negative length, so they grow upward from the
        // edge. Centred ticks straddle the line; for example, with H = 480 a 40 px tick starts at
        // 220.
        const double start = s.horizontalPosition == 1 ? 0 : s.horizontalPosition == 2 ? (H - f.length) / 2 : H;
        const int length = s.horizontalPosition == 3 ? -f.length : f.length;
        if (s.horizontalOrigin == 1) {
            // With a centred origin, ticks go outward both ways for half the steps; i = 0 draws
            // the centre tick twice.
            for (int i = 0; i <= Count(f.n / 2); ++i) {
                DrawHV(p, 1, cx + i * f.step, start, length);
                DrawHV(p, 1, cx - i * f.step, start, length);
            }
        } else {
            // Origin 0 counts from x = 0, and any other origin counts leftward from W - 1.
            for (int i = 0; i <= Count(f.n); ++i)
                DrawHV(p, 1, s.horizontalOrigin == 0 ? i * f.step : W - i * f.step - 1, start, length);
        }
    }
}

void DrawVerticalRuler(QPainter& p, const RulerSpec& s, int W, int H, double py, double nV) {
    const int cy = H / 2;
    // A centred vertical ruler moves one pixel left when its origin is 2.
    const int x0 = s.verticalPosition == 1   ? 0
                   : s.verticalPosition == 2 ? (s.verticalOrigin == 2 ? W / 2 - 1 : W / 2)
                                             : W - 1;
    p.drawLine(x0, 0, x0, H);
    const Family families[] = {{py, TickPixels(kMajorTick), nV},
                               {py / 2, TickPixels(kHalfTick), 2 * nV},
                               {py / 10, TickPixels(kTenthTick), 10 * nV}};
    for (const Family& f : families) {
        const double start = s.verticalPosition == 1 ? 0 : s.verticalPosition == 2 ? (W - f.length) / 2 : W;
        const int length = s.verticalPosition == 3 ? -f.length : f.length;
        if (s.verticalOrigin == 1) {
            for (int i = 0; i <= Count(f.n / 2); ++i) {
                DrawHV(p, 0, cy + i * f.step, start, length);
                DrawHV(p, 0, cy - i * f.step, start, length);
            }
        } else {
            for (int i = 0; i <= Count(f.n); ++i)
                DrawHV(p, 0, s.verticalOrigin == 0 ? i * f.step : H - i * f.step - 1, start, length);
        }
    }
}

// A span or a tick's number in the ruler's unit (mm or cm) as its label
// writes it: in micrometres for kind 5.
double SpanLabel(double span, int unitKind) { return unitKind == 5 ? span * 1e3 : span; }

void DrawHorizontalLabels(QPainter& p, const RulerSpec& s, const Metrics& m, int W, int H, double px, double nH,
                          int unitKind) {
    const int T = TickPixels(kMajorTick);
    const int cx = W / 2;
    const int row = s.horizontalPosition;
    // Because fh is negative, T + fh + th places the numbers under a top ruler's major ticks, and
    // H - T - th places them above a bottom ruler's ticks.
    const int numberY = row == 1 ? T + m.fh + m.th : row == 2 ? (H + T) / 2 + m.fh + m.th : H - T - m.th;
    auto number = [&](double u, int k) {
        // Numbers are centred on their tick by half the width of "0" and have no decimals or unit.
        // For kind 5, step k reads k × 1000.
        DrawTextA(p, static_cast<int>(u - m.d1 / 2), numberY, SpanLabel(k, unitKind), 0, 0, {});
    };
    if (s.horizontalOrigin == 1) {
        // When both rulers are centred, neither number loop draws the centre 0. This ruler draws
        // one 0 instead, offset left by the width of "000".
        const bool bothCentred = s.verticalPosition == 2;
        for (int k = 1; k <= Count(nH / 2); ++k) number(cx - k * px, k);
        for (int k = bothCentred ? 1 : 0; k <= Count(nH / 2); ++k) number(cx + k * px, k);
        if (bothCentred) {
            const int y = row == 1 ? T / 2 + m.fh + m.th : row == 2 ? (H + T / 2) / 2 + m.fh + m.th : H - T / 2 - m.th;
            DrawTextA(p, cx - m.d3, y, 0, 0, 0, {});
        }
    } else {
        const bool left = s.horizontalOrigin == 0;
        for (int k = 1; k <= Count(nH); ++k) number(left ? k * px : W - k * px, k);
        const int zeroY = row == 1 ? T / 2 : row == 2 ? (H + T - m.th) / 2 : H - T / 2 - m.th;
        // The zero label sits half a major tick in from the origin edge.
        DrawTextA(p, left ? T / 2 : W - T / 2 - 1, zeroY, 0, 0, 0, {});
    }
    // The "H=" span label goes to the right edge when the vertical ruler is at the left, and
    // otherwise to x = 1.
    const int spanX = s.verticalPosition == 1 ? W - m.dl - 1 : 1;
    const int spanY = row == 1 ? T + m.th : row == 2 ? (H + T) / 2 + m.th : H + m.fh - T - m.th;
    DrawTextA(p, spanX, spanY, SpanLabel(nH, unitKind), 2, unitKind, QStringLiteral("H"));
}

void DrawVerticalLabels(QPainter& p, const RulerSpec& s, const Metrics& m, int W, int H, double py, double nV,
                        int unitKind, int kH) {
    const int T = TickPixels(kMajorTick);
    const int cy = H / 2;
    const int col = s.verticalPosition;
    const int numberX = col == 1 ? T : col == 2 ? (W + T) / 2 : W - T - m.d1;
    auto number = [&](double v, int k) {
        DrawTextA(p, numberX, static_cast<int>(v + m.fh / 2 - 1), SpanLabel(k, unitKind), 0, 0, {});
    };
    if (s.verticalOrigin == 1) {
        const bool bothCentred = s.horizontalPosition == 2;
        for (int k = 1; k <= Count(nV / 2); ++k) number(cy - k * py, k);
        for (int k = bothCentred ? 1 : 0; k <= Count(nV / 2); ++k) number(cy + k * py, k);
    } else {
        const bool top = s.verticalOrigin == 0;
        for (int k = 1; k <= Count(nV); ++k) number(top ? k * py : H - k * py, k);
        // kH equals col only when the horizontal ruler counts from the left at the same position
        // number. With both at 1, for example, the horizontal ruler's zero already sits in the
        // top-left corner, so this zero is skipped.
        if (top && kH != col) {
            const int zeroX = col == 1 ? T / 2 : col == 2 ? (W + T) / 2 : W - T / 2 - m.d1;
            DrawTextA(p, zeroX, T / 2, 0, 0, 0, {});
        }
    }
    const int spanX = col == 1 ? T + m.d3 : col == 2 ? (W + T) / 2 + m.d3 : W - T - m.dl - m.d3;
    // The "V=" span label goes to the bottom when the horizontal ruler is at the top, and
    // otherwise to y = 1.
    const int spanY = s.horizontalPosition == 1 ? H - m.th : 1;
    DrawTextA(p, spanX, spanY, SpanLabel(nV, unitKind), 2, unitKind, QStringLiteral("V"));
}

}  // namespace

// Only edge rulers reserve a band one major tick deep; centred rulers reserve nothing, so later
// labels may cross them.
void ReserveRulerBands(LabelPlaces& places, int horizontalPosition, int verticalPosition, const QSize& layer) {
    const int W = layer.width(), H = layer.height(), T = TickPixels(kMajorTick);
    if (horizontalPosition == 1) places.Reserve(QRect(0, 0, W, T));
    if (horizontalPosition == 3) places.Reserve(QRect(0, H - T, W, T));
    if (verticalPosition == 1) places.Reserve(QRect(0, 0, T, H));
    if (verticalPosition == 3) places.Reserve(QRect(W - T, 0, T, H));
}

QString DrawScale(QPaintDevice& bitmap, const RulerSpec& s, const MagnificationView& view, bool hideRuler,
                  bool& rulerDrawn) {
    // A zero span in either direction returns before any drawing and before px and py would divide
    // by zero. rulerDrawn is left as it was.
    if (s.verticalMM == 0 || s.horizontalMM == 0 || IsEmptyDevice(bitmap)) return {};
    // A span of 10 mm or more is labelled in cm.
    // Micrometres when the lengths are shown in them (kind 5).
    const int hUnit = s.micrometres ? 5 : s.horizontalMM >= 10 ? 4 : 1;
    const int vUnit = s.micrometres ? 5 : s.verticalMM >= 10 ? 4 : 1;
    // Example: 25 mm across gives kind 4 and nH = 2.5, so the labels read 1 and 2 cm. 6 mm gives
    // kind 1 and nH = 6.
    const double nH = hUnit == 4 ? s.horizontalMM / 10 : s.horizontalMM;
    const double nV = vUnit == 4 ? s.verticalMM / 10 : s.verticalMM;
    // A hidden ruler also returns before DrawMagnification, so no magnification is drawn either.
    if (hideRuler || (s.horizontalPosition == 0 && s.verticalPosition == 0)) {
        rulerDrawn = false;
        return {};
    }
    rulerDrawn = true;
    // 0 means no ruler; otherwise the value combines position and origin. Bottom (3) with a
    // centred origin (1) gives 6. DrawVerticalLabels compares kH against its column.
    const int kH = s.horizontalPosition == 0 ? 0 : s.horizontalPosition + 3 * s.horizontalOrigin;
    const int kV = s.verticalPosition == 0 ? 0 : s.verticalPosition + 3 * s.verticalOrigin;
    const int W = bitmap.width(), H = bitmap.height();
    // Pixels per label unit: W = 1000 with nH = 2.5 gives 400 px per cm.
    const double px = W / nH, py = H / nV;
    {
        QPainter p(&bitmap);
        PrepareText(p);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ToQColor(s.color), 1, Qt::SolidLine, Qt::FlatCap));
        p.setFont(LayerFont(8));
        const QFontMetrics fm(p.font());
        // The room kept for a span label is that of "vh0.00mm", but never
        // less than the labels themselves ("H=" is wider than "vh" in this
        // font), so a label set against the far edge stays whole.
        const int dl = std::max({fm.horizontalAdvance(QStringLiteral("vh0.00mm")),
                                 fm.horizontalAdvance(MeasureText(SpanLabel(nH, hUnit), 2, hUnit, QStringLiteral("H"))),
                                 fm.horizontalAdvance(MeasureText(SpanLabel(nV, vUnit), 2, vUnit, QStringLiteral("V")))});
        // fh is stored negative, as the label positions expect.
        const Metrics m{fm.horizontalAdvance(QStringLiteral("0")), fm.horizontalAdvance(QStringLiteral("000")), dl,
                        fm.height(), -p.font().pixelSize()};
        // Lines and ticks come first and labels after, so no tick is drawn over a label.
        if (kH != 0) DrawHorizontalRuler(p, s, W, H, px, nH);
        if (kV != 0) DrawVerticalRuler(p, s, W, H, py, nV);
        if (kH != 0) DrawHorizontalLabels(p, s, m, W, H, px, nH, hUnit);
        if (kV != 0) DrawVerticalLabels(p, s, m, W, H, py, nV, vUnit, kH);
    }
    // The bands are reserved after the ruler labels were placed, so they affect only labels drawn
    // later, and only for rulers actually drawn.
    if (LabelPlaces* places = LabelPlaces::Current())
        ReserveRulerBands(*places, kH != 0 ? s.horizontalPosition : 0, kV != 0 ? s.verticalPosition : 0, {W, H});
    return DrawMagnification(bitmap, view);
}

}  // namespace mivo
