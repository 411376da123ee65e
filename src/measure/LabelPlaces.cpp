/*
 * Keeps a per-thread chain of LabelPlaces: the constructor pushes the object and the destructor
 * restores the one before it, so Current returns the innermost live one and objects on a thread
 * must be destroyed in reverse order of creation. Reserve and Place both add to the same list of
 * taken rectangles, which Place then avoids.
 */
#include "LabelPlaces.h"

#include <algorithm>

namespace mivo {

namespace {
thread_local LabelPlaces* t_current = nullptr;
constexpr int kTries = 24;
}  // namespace

LabelPlaces::LabelPlaces() : previous_(t_current) { t_current = this; }
LabelPlaces::~LabelPlaces() { t_current = previous_; }

LabelPlaces* LabelPlaces::Current() { return t_current; }

void LabelPlaces::Reserve(const QRect& area) {
    if (!area.isEmpty()) taken_.push_back(area);
}

bool LabelPlaces::Free(const QRect& r) const {
    return std::none_of(taken_.begin(), taken_.end(), [&](const QRect& t) { return t.intersects(r); });
}

QRect LabelPlaces::Place(const QRect& wanted, const QRect& bounds) {
    QRect place = wanted;
    // Down past whatever is in the way, then up from the wanted place.
    for (int direction : {1, -1}) {
        QRect r = wanted;
        // Each direction tries at most kTries positions and stops once r leaves bounds; each move
        // jumps past the farthest overlapping rectangle, by at least one pixel.
        for (int i = 0; i < kTries && bounds.contains(r); ++i) {
            if (Free(r)) {
                taken_.push_back(r);
                return r;
            }
            int step = 0;
            for (const QRect& t : taken_)
                if (t.intersects(r))
                    step = std::max(step, direction > 0 ? t.bottom() + 1 - r.top() : r.bottom() + 1 - t.top());
            r.translate(0, direction * std::max(step, 1));
        }
    }
    // Taking the wanted rectangle even when it overlaps keeps later labels clear of it too.
    taken_.push_back(place);  // nowhere free: where it was asked for
    return place;
}

}  // namespace mivo
