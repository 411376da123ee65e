#pragma once
// camtray's pictures, drawn when it starts: the tray icon (a small camera,
// coloured when connected, grey and struck through when not) at 16 to 48
// pixels, and the zoom window's arrows.
#include "TrayRules.h"

#include <QIcon>

namespace camtray {

QIcon TrayIcon(bool connected);
QIcon ArrowIcon(Arrow arrow);

}  // namespace camtray
