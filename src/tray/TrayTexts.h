#pragma once
// camtray's interface texts in English, Traditional Chinese and Simplified
// Chinese; the system's user-interface language picks one (English otherwise).
#include <QLocale>
#include <QString>

namespace camtray {

enum class Lang { English, ChineseTraditional, ChineseSimplified };

enum class Text {
    OpenPropertyPage, SpecialEffect, SnapShot, Zoom, FaceTracking, Enable, Exit,
    Disconnected, ConnectedSuffix, PluggedIn, StartsCapture,
    Properties, ZoomTitle, ZoomControl, EnableZoom, ZoomIn, ZoomOut,
    CannotStart, SettingsGone, NoTrayHost,  // notices; %1: the settings file
    Count
};

Lang LangOf(const QLocale& locale);
QString Tr(Lang lang, Text text);
QString EffectName(Lang lang, int effect);  // 0 to 26

}  // namespace camtray
