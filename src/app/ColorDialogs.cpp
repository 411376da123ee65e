/*
 * Wraps the colour dialog for colours kept as 0x00BBGGRR. Pick notes its preset, returns a queued
 * answer when one waits and otherwise converts to and from QColor around the real dialog;
 * PickLayerColor maps the stored layer colour before calling Pick and maps the result back.
 */
#include "ColorDialogs.h"

#include "DialogAnswers.h"
#include "MeasureRecords.h"
#include "ScaleMath.h"

#include <QColorDialog>

namespace mivo {

namespace {
// Red is the low byte and blue bits 16 to 23, so 0x0000FF becomes pure red; the top byte is
// ignored.
QColor FromBgr(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
unsigned ToBgr(const QColor& c) {
    return unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
}
}  // namespace

std::optional<unsigned> ColorDialogs::Pick(DialogAnswers& answers, QWidget* parent, unsigned initial) {
    // The preset is noted before a queued answer is taken, so a test sees it whether or not the
    // dialog runs.
    answers.LastColorPreset = initial & 0xFFFFFFu;
    if (const auto answer = answers.Colors.Take()) return *answer;
    const QColor chosen = QColorDialog::getColor(FromBgr(initial), parent);
    if (!chosen.isValid()) return std::nullopt;
    return ToBgr(chosen);
}

std::optional<unsigned> ColorDialogs::PickLayerColor(DialogAnswers& answers, QWidget* parent, unsigned stored) {
    const unsigned shown = (stored & 0xFFFFFFu) == kWhiteStored ? kLayerColorKey : stored;
    const auto chosen = Pick(answers, parent, shown);
    if (!chosen) return std::nullopt;
    return StoredColor(*chosen);
}

}  // namespace mivo
