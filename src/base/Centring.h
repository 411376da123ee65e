#pragma once
// Where a window of `size` stands centred in `area` (a screen's geometry).
#include <QPoint>
#include <QRect>
#include <QSize>

namespace mivo {

inline QPoint CentredIn(const QRect& area, const QSize& size) {
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

}  // namespace mivo
