#include "ColorDialogs.h"

#include "MeasureRecords.h"
#include "ScaleMath.h"

#include <QColorDialog>

namespace mivo {

std::deque<std::optional<unsigned>> ColorDialogs::answers_;
unsigned ColorDialogs::lastPreset_ = 0;

namespace {
QColor FromBgr(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
unsigned ToBgr(const QColor& c) {
    return unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
}
}  // namespace

std::optional<unsigned> ColorDialogs::Pick(QWidget* parent, unsigned initial) {
    lastPreset_ = initial & 0xFFFFFFu;
    if (!answers_.empty()) {
        const auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    const QColor chosen = QColorDialog::getColor(FromBgr(initial), parent);
    if (!chosen.isValid()) return std::nullopt;
    return ToBgr(chosen);
}

std::optional<unsigned> ColorDialogs::PickLayerColor(QWidget* parent, unsigned stored) {
    const unsigned shown = (stored & 0xFFFFFFu) == kWhiteStored ? kLayerColorKey : stored;
    const auto chosen = Pick(parent, shown);
    if (!chosen) return std::nullopt;
    return StoredColor(*chosen);
}

}  // namespace mivo
