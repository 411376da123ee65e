#include "MessageLayout.h"

namespace mivo {

MessageLayout ComputeMessageLayout(int textWidth, bool twoButtons, int okWidth, int cancelWidth) {
    MessageLayout l;
    l.LabelWidth = textWidth + 20;
    l.DialogWidth = kMessageLabelLeft + l.LabelWidth + 15;
    // Both buttons are measured even when Cancel is hidden, so a short text
    // never gives a dialog narrower than two buttons.
    const int minWidth = okWidth + cancelWidth + 40;
    if (minWidth >= l.DialogWidth) l.DialogWidth = minWidth;
    const int w = l.DialogWidth;
    if (twoButtons) {
        const int third = w / 3;
        const int apart = okWidth / 2 + cancelWidth / 2 + 20;
        const int shift = apart > third ? (apart - third) / 2 : 0;
        l.OkLeft = third - okWidth / 2 - shift;
        l.CancelLeft = 2 * third - cancelWidth / 2 + shift;
    } else {
        l.OkLeft = w / 2 - okWidth / 2;
    }
    return l;
}

}  // namespace mivo
