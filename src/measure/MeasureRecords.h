#pragma once
// The records of the measurement subsystem: the active scale set
// (RulerScaleControl), the shape being drawn (DrawData) and the measurement
// settings and results (MeasureInfo). A camera component holds its own
// (MeasureContext.h).
// Real values are kept as doubles in memory; the scale files keep their own
// text forms (spans in whole hundredths of a millimetre).
#include <QString>

namespace mivo {

// Colours are 0x00BBGGRR. Pure white is the transparent key of every layer.
inline constexpr unsigned kLayerColorKey = 0xFFFFFF;
inline constexpr unsigned kWhiteStored = 0xFFFFFE;
inline constexpr unsigned kBlue = 0xFF0000;
inline constexpr unsigned kRed = 0x0000FF;
inline constexpr unsigned kHighlight = 0xFF00FF;  // magenta: a selected result's shape

struct RulerScaleControl {
    QString ScaleName;
    // The spans in mm: HorizontalLength / 100 and VerticalLength / 100, or
    // the calibration's spans at full precision (below).
    double HorizontalMM = 0;
    double VerticalMM = 0;
    int HorizontalLength = 0;  // hundredths of a millimetre, 0..9999
    int VerticalLength = 0;
    int HorizontalPosition = 0;  // 0 none, 1 top, 2 centre, 3 bottom
    int VerticalPosition = 0;    // 0 none, 1 left, 2 centre, 3 right
    int HorizontalOrigin = 0;    // 0 left, 1 centre, 2 right
    int VerticalOrigin = 0;      // 0 top, 1 centre, 2 bottom
    int ScaleNumber = 0;         // 1-based position of the active set
    unsigned RulerColor = 0;
    bool RenamingScale = false;
    bool Calibrating = false;
    bool ShowMagnification = false;
    double ScreenMMPerPixel = 0;  // per logical screen pixel
    double DetectedWidthCM = 0;   // 0: the monitor did not say
    double DetectedHeightCM = 0;
    double MonitorWidthCM = 0;
    double MonitorWidthEditCM = 0;
    int MonitorWidthMode = 0;  // 0 auto-detect, 1 manual
    int MonitorWidthModeSaved = 0;
    int MonitorWidthUnit = 0;  // 0 cm, 1 inch
    int MonitorEditState = 0;
    double DetectedWidthShown = 0;
    double ManualWidthShown = 0;
    int SavedImageMagMode = 0;  // 0 none, 1 screen, 2 printing, 3 both
    // A calibration at full precision: picture pixels per millimetre as
    // measured on a picture of CalibratedWidth x CalibratedHeight; 0 when
    // the spans were typed. The whole hundredths above are its rounding.
    double PixelsPerMM = 0;
    int CalibratedWidth = 0, CalibratedHeight = 0;
    // The vertical span was typed by hand and is kept as typed; otherwise it
    // follows the picture's shape (pixels are square: vertical = horizontal
    // x height / width) on every format.
    bool VerticalTyped = false;
    // The unit lengths are shown in (labels, rulers, the results table): 0
    // by the picture (micrometres when it spans less than 0.5 mm), 1
    // millimetres, 2 micrometres. A setting of the user's, not of the set.
    int LengthUnit = 0;
};

// Shape types, as stored in DrawData::ShapeType.
enum ShapeType : int {
    kShapeNone = 0,
    kShapeLine = 1,
    kShapeCircle2 = 2,
    kShapeEllipse = 3,
    kShapeSquare = 4,
    kShapeRectangle = 5,
    kShapeAngle3 = 6,
    kShapeAngle4 = 7,
    kShapeCircle3 = 8,
    kShapeFillet3 = 9,
};

// The shape being drawn has its points in picture pixels; the
// painter takes copies mapped to the layer it draws on. A point at the centre
// of pixel (i, j) is (i + 0.5, j + 0.5).
struct DrawData {
    bool NoStyle = true;
    bool Dragging = false;
    double X1 = 0, Y1 = 0;
    double X2 = 0, Y2 = 0;
    int PenWidth = 1;
    int PenStyle = 0;
    unsigned PenColor = kBlue;
    int ShapeType = kShapeNone;
    int MenuIndex = 0;  // the shape-style menu entry ShapeType was chosen by
    bool SavingPicture = false;
    bool PictureSaved = false;
    bool RulerDrawn = false;
    bool PictureLocked[2] = {false, false};
    bool CopyingPicture = false;
    bool HideRulerCopy = false;
    double X3 = 0, Y3 = 0;
    double X4 = 0, Y4 = 0;
    double CalibrationPixels = 0;
    double CalibrationLength = 0;
};

struct MeasureInfo {
    // Settings.
    int LineInfo = 1;    // 0 none, 1 length
    int CircleInfo = 1;  // 0 none, 1 circumference, 2 area, 3 radius, 4 diameter
    int RectInfo = 1;    // 0 none, 1 perimeter, 2 area
    bool ShowUnit = true;
    int Decimals = 3;  // 1..9
    unsigned TextColor = kBlue;
    // The labels write lengths in micrometres (µm, µm²) instead of mm.
    bool Micrometres = false;
    // Results, in mm, mm² or degrees.
    double LineLength = 0;
    double Circumference = 0;
    double CircleArea = 0;
    double Radius = 0;
    double Diameter = 0;
    double ShortRadius = 0, LongRadius = 0;
    double ShortDiameter = 0, LongDiameter = 0;
    double RectPerimeter = 0;
    double RectArea = 0;
    double Angle = 0;
};

}  // namespace mivo
