// Small 24 x 24 pictures of the tool bar buttons: the mode tool bar, the
// player, the filters, the cross overlays, the comparison, the video
// controls, the measurement drawing with its shape styles, the two editor
// bars and the device and scene control bars. Flat symbols with dark
// outlines on the light grey of a tool bar, drawn in icon coordinates
// (0..24 by 0..24).
#pragma once

#include "button_icons.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace mivo::bitmaps {

inline constexpr QSize kToolIconSize{24, 24};

struct ToolIcon {
    QString name;  // file name without ".bmp", the tool button's name
    DrawSymbol draw;
};

// Every tool button picture, tool bar by tool bar in button order.
const QList<ToolIcon>& toolIcons();

// The symbol on the tool bar's background, 24 x 24.
QImage renderToolIcon(DrawSymbol draw);

} // namespace mivo::bitmaps
