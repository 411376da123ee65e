#pragma once
// What the ruler settings dialog edits, as plain values: the form the dialog's
// controls mirror, how it is filled from and written to the active scale set,
// whether it differs from it, and the monitor width shown in either unit.
// The active set changes only when the form is committed (Save, OK).
#include "MeasureRecords.h"

#include <QSize>
#include <QString>

namespace mivo {

struct RulerForm {
    int HorizontalLength = 0;  // hundredths of a millimetre, 0..9999
    int VerticalLength = 0;
    int HorizontalPosition = 2;  // 0 none, 1 top, 2 centre, 3 bottom
    int VerticalPosition = 2;    // 0 none, 1 left, 2 centre, 3 right
    int HorizontalOrigin = 1;    // 0 left, 1 centre, 2 right
    int VerticalOrigin = 1;      // 0 top, 1 centre, 2 bottom
    unsigned RulerColor = kRed;  // as shown; pure white never
    bool FixedRatio = false;
    int MonitorWidthMode = 0;        // 0 detected, 1 typed
    int MonitorWidthUnit = 0;        // 0 cm, 1 inch
    double MonitorWidthEditCM = 0;   // the typed width, in cm
    bool ShowMagnification = true;
    int SavedImageMagMode = 0;  // 0 none, 1 screen, 2 printing, 3 both
    // The calibration behind the spans, at full precision (0: typed spans);
    // it holds only while HorizontalLength is still its rounding.
    double PixelsPerMM = 0;
    QSize CalibratedFormat;
    // The vertical span was typed (kept as typed on every format).
    bool VerticalTyped = false;
};

inline constexpr int kMaxSpan = 9999;
int ClampSpan(int value);

RulerForm FormFromScale(const RulerScaleControl& scale);
// The form into the set, with ScaleNumber = selected entry + 1.
void CommitForm(const RulerForm& form, int selected, RulerScaleControl& scale);
// Whether Save has anything to write.
bool FormDiffers(const RulerForm& form, const RulerScaleControl& scale);
// A new set: no spans (so no ruler until they are entered), rulers and
// origins centred, the detected monitor width, or typed when none was
// detected.
RulerForm NewSetForm(unsigned rulerColor, int savedImageMagMode, double detectedWidthCM);

// The monitor widths as the dialog shows them, in the form's unit.
struct MonitorWidthText {
    QString Detected;  // "52.00 cm" or "20.47 in."
    QString Typed;
    int Field = 0;  // the typed width in hundredths of the unit
};
MonitorWidthText MonitorWidthLabels(double detectedWidthCM, double typedWidthCM, int unit);
// The typed width in cm from the field's hundredths of the unit.
double TypedWidthFromField(int field, int unit);

// A set name the scale file can hold: not empty, no control characters
// (a line break would shift every later set of the file).
bool AcceptableScaleName(const QString& name);

// The measurement information dialog's sample: 3 decimals give "0.001mm".
QString PrecisionSample(int decimals, bool showUnit);

}  // namespace mivo
