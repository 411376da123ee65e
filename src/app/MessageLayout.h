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

// textWidth: the width the label needs for its text; twoButtons: OK and Cancel.
MessageLayout ComputeMessageLayout(int textWidth, bool twoButtons, int okWidth = 75, int cancelWidth = 75);

}  // namespace mivo
