#pragma once
// The shape styles offered by the measurement tool bar's drop-down menu, and
// what choosing one does to the shape record. No widgets.
#include "MeasureRecords.h"

#include <array>

namespace mivo {

struct ShapeStyle {
    const char* ItemName;  // the menu item; its caption key is ItemName + "->Caption"
    const char* Caption;   // the caption before a language is applied
    int ShapeType;
};

// In menu order: an entry's menu index is its position here.
inline constexpr std::array<ShapeStyle, 10> kShapeStyles = {{
    {"ST_None", "None", kShapeNone},
    {"ST_Line", "Line", kShapeLine},
    {"ST_2PointsCircle", "2 Points Circle", kShapeCircle2},
    {"ST_3PointsCircle", "3 Points Circle", kShapeCircle3},
    {"ST_Ellipse", "Ellipse", kShapeEllipse},
    {"ST_Square", "Square", kShapeSquare},
    {"ST_Rectangle", "Rectangle", kShapeRectangle},
    {"ST_3PointsAngle", "3 Points Angle", kShapeAngle3},
    {"ST_3PointsFillet", "3 Points Fillet", kShapeFillet3},
    {"ST_4PointsAngle", "4 Points Angle", kShapeAngle4},
}};

// The measurement tool bar's image list holds the pictures of its other
// buttons first; the style pictures follow in menu order from this index on.
inline constexpr int kFirstStyleImage = 11;
constexpr int StyleImageIndex(int menuIndex) { return menuIndex + kFirstStyleImage; }

// The pen chooser's entries, in order; an entry's stored style is its index
// + 1, its width 1 for the first five, then 2 and 3.
inline constexpr const char* kPenEntries[] = {"psSolid",      "psDash",   "psDot",   "psDashDot",
                                              "psDashDotDot", "psSolid2", "psSolid3"};
struct PenChoice {
    int width = 1;
    int style = 1;
};
constexpr PenChoice PenOfEntry(int entry) { return {entry < 5 ? 1 : entry - 3, entry + 1}; }

// What the window has to do after a style was chosen.
struct StyleChoice {
    bool ClearMeasurement = false;  // "None" ended an active style
    bool CrossCursor = false;       // a shape is to be placed with the mouse
    bool StyleStarted = false;      // a shape style follows "None" (or the start)
};

// Stores the menu index and shape type of entry menuIndex (0..9; others
// change nothing) in draw and abandons a half-built shape (clickCount 0, no
// drag).
StyleChoice ChooseShapeStyle(int menuIndex, DrawData& draw, int& clickCount);

}  // namespace mivo
