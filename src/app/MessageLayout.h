#pragma once
// Geometry of the message box: the dialog follows its text's width.

namespace mivo {

struct MessageLayout {
    int LabelWidth = 0;  // the text's width + 20
    int DialogWidth = 0;
    int OkLeft = 0;
    int CancelLeft = 0;  // meaningful with two buttons only
};

constexpr int kMessageLabelLeft = 70;
// The widest a message's text runs on one line; a longer text wraps.
constexpr int kMessageMaxTextWidth = 640;

// The widest the text may be on a screen `screenWidth` wide, so the dialog
// fits on it (0: not known): at most kMessageMaxTextWidth.
int MessageTextWidthLimit(int screenWidth);

// textWidth: the width the label needs for its text (at most the limit, as
// wrapped); twoButtons: OK and Cancel.
MessageLayout ComputeMessageLayout(int textWidth, bool twoButtons, int okWidth = 75, int cancelWidth = 75);

}  // namespace mivo
