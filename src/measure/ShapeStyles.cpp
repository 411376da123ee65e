/*
 * Applies a shape-menu choice to the shape record: it moves between no style and a shape style and
 * reports what the window must do. Each valid choice resets the click count and ends any drag.
 */
#include "ShapeStyles.h"

namespace mivo {

StyleChoice ChooseShapeStyle(int menuIndex, DrawData& draw, int& clickCount) {
    // An out-of-range index returns all-false flags and leaves draw and clickCount untouched.
    if (menuIndex < 0 || menuIndex >= static_cast<int>(kShapeStyles.size())) return {};
    const int type = kShapeStyles[menuIndex].ShapeType;
    StyleChoice choice;
    choice.CrossCursor = type != kShapeNone;
    if (type == kShapeNone) {
        choice.ClearMeasurement = !draw.NoStyle;
        draw.NoStyle = true;
    } else {
        choice.StyleStarted = draw.NoStyle;
        draw.NoStyle = false;
    }
    draw.MenuIndex = menuIndex;
    draw.ShapeType = type;
    clickCount = 0;
    draw.Dragging = false;  // a rubber band left running stops with it
    return choice;
}

}  // namespace mivo
