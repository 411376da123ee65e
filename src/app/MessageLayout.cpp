#include "MessageLayout.h"

#include <algorithm>

namespace mivo {

int MessageTextWidthLimit(int screenWidth) {
    if (screenWidth <= 0) return kMessageMaxTextWidth;
    // The label's 20 and the dialog's 15 beside the text, and a frame.
    const int fits = screenWidth - kMessageLabelLeft - 20 - 15 - 40;
    return std::clamp(fits, 100, kMessageMaxTextWidth);
}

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
