/*
 * Computes the pixel geometry of overlay marks centred on a panel. It covers pens chosen by
 * line-type codes, cross and corner segments, and rectangle and circle boxes. It also covers the
 * live-video part of split layouts and mapping rectangles between picture sizes, plus a
 * nearest-neighbour scaler. The functions share no state, and each centres on the integer half of
 * the panel size.
 */
#include "OverlayGeometry.h"

#include <algorithm>
#include <cstdint>

namespace mivo {

namespace {
QPoint Centre(QSize panel) {
    // Integer division rounds odd sizes down: a 641x481 panel centres at (320, 240).
    return {panel.width() / 2, panel.height() / 2};
}

// Single-precision value truncated toward zero.
int Trunc(float v) {
    return static_cast<int>(v);
}
}  // namespace

MarkPen LineTypePen(int lineType) {
    // Codes 1 to 5 give styled 1-pixel pens; any other code, 0 included, gives a 2-pixel solid
    // line.
    switch (lineType) {
        case 1:
            return {1, Qt::SolidLine};
        case 2:
            return {1, Qt::DashLine};
        case 3:
            return {1, Qt::DotLine};
        case 4:
            return {1, Qt::DashDotLine};
        case 5:
            return {1, Qt::DashDotDotLine};
        default:
            return {2, Qt::SolidLine};
    }
}

std::vector<MarkSegment> CrossSegments(QSize panel, int halfLength) {
    const QPoint c = Centre(panel);
    std::vector<MarkSegment> out{{{c.x() - halfLength, c.y()}, {c.x() + halfLength, c.y()}}};
    // The vertical arm is added only when it fits the panel height; otherwise the cross is a
    // horizontal line alone.
    if (halfLength <= panel.height()) out.push_back({{c.x(), c.y() - halfLength}, {c.x(), c.y() + halfLength}});
    return out;
}

std::vector<MarkSegment> AreaSegments(QSize panel, int halfSide) {
    const int cx = panel.width() / 2, cy = panel.height() / 2;
    const int s = halfSide;
    // The corner arms grow with the area: halfSide 40 gives arms of 9 pixels.
    const int c = s / 8 + 4;
    const int left = cx - s, right = cx + s, top = cy - s, bottom = cy + s;
    // Top and left arms sit one pixel inside the square (top + 1, left + 1), while bottom and
    // right arms lie on the edge itself.
    return {
        {{left, top + 1}, {left + c, top + 1}},        // top left, horizontal
        {{left, bottom}, {left + c, bottom}},          // bottom left, horizontal
        {{right - c, top + 1}, {right, top + 1}},      // top right, horizontal
        {{right - c, bottom}, {right, bottom}},        // bottom right, horizontal
        {{left + 1, top}, {left + 1, top + c}},        // top left, vertical
        {{right, top}, {right, top + c}},              // top right, vertical
        {{left + 1, bottom - c}, {left + 1, bottom}},  // bottom left, vertical
        {{right, bottom - c}, {right, bottom}},        // bottom right, vertical
    };
}

MarkBox RectangleBox(QSize panel, int unit, int aspect) {
    float w = 0.0f, h = 0.0f;
    // Aspect 0 gives a square of 3 units and aspect 1 a 4:3 box; any other aspect leaves both
    // sizes zero, a box collapsed near the centre.
    if (aspect == 0) {
        w = h = 3.0f * static_cast<float>(unit);
    } else if (aspect == 1) {
        w = 4.0f * static_cast<float>(unit);
        h = 3.0f * static_cast<float>(unit);
    }
    const auto cx = static_cast<float>(panel.width() / 2), cy = static_cast<float>(panel.height() / 2);
    // Panel 640x480, unit 100 and aspect 1 give w 400 and h 300, so the box is (122, 92, 520,
    // 390).
    return {Trunc(cx - w / 2.0f + 2.0f), Trunc(cy - h / 2.0f + 2.0f), Trunc(cx + w / 2.0f), Trunc(cy + h / 2.0f)};
}

MarkBox CircleBox(QSize panel, int diameter) {
    const auto d = static_cast<float>(diameter);
    const auto cx = static_cast<float>(panel.width() / 2), cy = static_cast<float>(panel.height() / 2);
    // Panel 640x480 with diameter 101 gives 270.5, 190.5, 370.5 and 290.5, truncated to (270, 190,
    // 370, 290).
    return {Trunc(cx - d / 2.0f + 1.0f), Trunc(cy - d / 2.0f + 1.0f), Trunc(cx + d / 2.0f), Trunc(cy + d / 2.0f)};
}

QRect LiveVideoRect(int layout, QSize reference, int ratio) {
    const int w = reference.width(), h = reference.height(), r = ratio;
    // Layouts 1 and 2 split at column r into a left and a right part, layouts 3 and 4 split at row
    // r into a top and a bottom part, and any other layout gives an empty rectangle.
    switch (layout) {
        case 1:
            return QRect(QPoint(0, 0), QPoint(r - 1, h - 1));
        case 2:
            return QRect(QPoint(r, 0), QPoint(w - 1, h - 1));
        case 3:
            return QRect(QPoint(0, 0), QPoint(w - 1, r - 1));
        case 4:
            return QRect(QPoint(0, r), QPoint(w - 1, h - 1));
        default:
            return {};
    }
}

int ScaledEdge(int sourceEdge, int sourceLength, int targetLength) {
    // A zero or negative length on either side maps every edge to 0.
    if (sourceLength <= 0 || targetLength <= 0) return 0;
    // Smallest t with (2t + 1) * source >= 2 * edge * target.
    const std::int64_t s = sourceLength;
    // t is the first target pixel whose centre t + 0.5 lies at or past edge * target / source.
    // Edge 3, source 10 and target 4 give need 14 and t = 33 / 20 = 1.
    const std::int64_t need = 2 * std::int64_t{sourceEdge} * targetLength - s;
    const std::int64_t t = need <= 0 ? 0 : (need + 2 * s - 1) / (2 * s);
    // Clamped so an edge past the source end maps to the target's end.
    return static_cast<int>(std::min<std::int64_t>(t, targetLength));
}

QRect ScaledRect(const QRect& rect, QSize source, QSize target) {
    if (rect.isEmpty()) return {};
    const int left = ScaledEdge(rect.left(), source.width(), target.width());
    // right() is inclusive in QRect, so the exclusive edge right() + 1 is mapped.
    const int right = ScaledEdge(rect.right() + 1, source.width(), target.width());
    const int top = ScaledEdge(rect.top(), source.height(), target.height());
    const int bottom = ScaledEdge(rect.bottom() + 1, source.height(), target.height());
    // Both edges landing on the same target pixel give an empty rectangle.
    return QRect(left, top, right - left, bottom - top);
}

QImage ScaleNearest(const QImage& source, QSize target) {
    if (source.isNull() || target.isEmpty()) return {};
    // Only these two layouts are read directly; any other format is converted to RGB32 once here.
    const QImage src = source.format() == QImage::Format_BGR888 || source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
    QImage out(target, QImage::Format_RGB32);
    if (out.isNull()) return {};
    const std::int64_t sw = src.width(), sh = src.height();
    const int tw = target.width(), th = target.height();
    std::vector<int> columns(static_cast<std::size_t>(tw));
    // Each target column samples the source pixel under its centre: source width 1000 and target
    // width 100 map column 0 to 5.
    for (int x = 0; x < tw; ++x) columns[static_cast<std::size_t>(x)] = static_cast<int>((2 * x + 1) * sw / (2 * tw));
    const bool bgr = src.format() == QImage::Format_BGR888;
    for (int y = 0; y < th; ++y) {
        const auto sy = static_cast<int>((2 * std::int64_t{y} + 1) * sh / (2 * th));
        const uchar* in = src.constScanLine(sy);
        auto* line = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        if (bgr) {
            for (int x = 0; x < tw; ++x) {
                const uchar* p = in + 3 * columns[static_cast<std::size_t>(x)];
                // BGR888 stores blue, green and red bytes in that order; they are repacked as
                // opaque 0xFFRRGGBB.
                line[x] = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            }
        } else {
            const auto* px = reinterpret_cast<const std::uint32_t*>(in);
            // The unused top byte of RGB32 is forced to 0xFF.
            for (int x = 0; x < tw; ++x) line[x] = px[columns[static_cast<std::size_t>(x)]] | 0xFF000000u;
        }
    }
    return out;
}

}  // namespace mivo
