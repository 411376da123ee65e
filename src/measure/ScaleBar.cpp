/*
 * Picks a round scale-bar length for a picture and paints it in the bottom right corner with its
 * label. ScaleBarRect and DrawScaleBar take the margin, thickness and font size from the surface
 * size, so the rectangle returned is the one painted.
 */
#include "ScaleBar.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mivo {
namespace {

// These sizes grow with the surface: 1000 x 800 gets a 20-pixel margin, an 8-pixel bar and
// 26-pixel text.
int Margin(const QSize& surface) { return std::max(8, surface.width() / 50); }
int Thickness(const QSize& surface) { return std::max(3, std::min(surface.width(), surface.height()) / 100); }
int FontPixels(const QSize& surface) { return std::max(10, std::min(surface.width(), surface.height()) / 30); }

}  // namespace

ScaleBarChoice ChooseScaleBar(double mmPerPixel, int surfaceWidth, LengthUnit unit) {
    // The negated test also rejects NaN; each of these cases gives the empty choice, with length
    // 0.
    if (!(mmPerPixel > 0) || !std::isfinite(mmPerPixel) || surfaceWidth <= 0) return {};
    const double target = InUnit(surfaceWidth / 5.0 * mmPerPixel, unit);
    const double decade = std::pow(10.0, std::floor(std::log10(target)));
    double best = decade;
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        const double candidate = step * decade;
        // Nearest by log ratio, with ties keeping the smaller step. A target of 3.3 picks 5 (ratio
        // 1.52) over 2 (ratio 1.65).
        if (std::abs(std::log(candidate / target)) < std::abs(std::log(best / target))) best = candidate;
    }
    ScaleBarChoice bar;
    // best is in the unit shown; micrometres are divided by 1000 to get millimetres.
    bar.length_mm = unit == LengthUnit::Micrometre ? best / 1e3 : best;
    bar.length_px = bar.length_mm / mmPerPixel;
    bar.label = QString::number(best, 'g', 6) + u' ' + UnitSymbol(unit);
    return bar;
}

QRect ScaleBarRect(const ScaleBarChoice& bar, const QSize& surface) {
    if (bar.length_px <= 0 || surface.isEmpty()) return {};
    const int length = int(std::lround(bar.length_px));
    const int margin = Margin(surface), thickness = Thickness(surface);
    // Inset by the margin from the bottom right: a 200-pixel bar on 1000 x 800 becomes (780, 772,
    // 200, 8).
    return QRect(surface.width() - margin - length, surface.height() - margin - thickness, length, thickness);
}

void DrawScaleBar(QPaintDevice& device, const ScaleBarChoice& bar, const QColor& light) {
    const QSize surface(device.width(), device.height());
    const QRect r = ScaleBarRect(bar, surface);
    if (r.isEmpty()) return;
    const QColor dark(Qt::black);
    QPainter p(&device);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A one-pixel dark rim around a light bar.
    p.fillRect(r.adjusted(-1, -1, 1, 1), dark);
    p.fillRect(r, light);

    QFont font = p.font();
    font.setPixelSize(FontPixels(surface));
    font.setBold(true);
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(bar.label);
    // The label is centred over the bar but pulled left so it ends 2 pixels inside the right edge.
    // Its baseline sits 3 pixels plus the descent above the bar, so descenders clear the bar.
    const int x = std::min(r.center().x() - width / 2, surface.width() - width - 2);
    const int baseline = r.top() - 3 - fm.descent();
    QPainterPath text;
    text.addText(x, baseline, font, bar.label);
    // The text's dark outline first, then its light face over it; without
    // antialiasing no blend of the two reaches a layer's transparent white.
    p.setPen(QPen(dark, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPath(text);
}

}  // namespace mivo
