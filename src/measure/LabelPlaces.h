#pragma once
// Where the labels of one drawing went, so that a label keeps clear of the
// rulers and of the labels placed before it: a label that would overlap one
// moves down past it (or up, at the bottom edge), staying inside the layer.
// Only while a LabelPlaces lives on this thread; a drawing without one places
// labels where asked. No widgets.
#include <QRect>
#include <QSize>

#include <vector>

namespace mivo {

class LabelPlaces {
public:
    LabelPlaces();
    ~LabelPlaces();
    LabelPlaces(const LabelPlaces&) = delete;
    LabelPlaces& operator=(const LabelPlaces&) = delete;

    // The innermost one of this thread, or null.
    static LabelPlaces* Current();
    // Marks an area no later label may cover.
    void Reserve(const QRect& area);
    // A place for a label of that rectangle inside bounds, clear of what is
    // taken if it can be; the place is taken.
    QRect Place(const QRect& wanted, const QRect& bounds);
    // Everything reserved or placed so far.
    const std::vector<QRect>& Taken() const { return taken_; }

private:
    bool Free(const QRect& r) const;
    std::vector<QRect> taken_;
    LabelPlaces* previous_;
};

}  // namespace mivo

namespace mivo {

// Reserves the bands the rulers' ticks take on a layer of that size for the
// given ruler positions (horizontal: 1 top, 3 bottom; vertical: 1 left,
// 3 right; a centred ruler reserves nothing).
void ReserveRulerBands(LabelPlaces& places, int horizontalPosition, int verticalPosition, const QSize& layer);

}  // namespace mivo
