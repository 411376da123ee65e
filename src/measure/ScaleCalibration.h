#pragma once
// What a scale set holds beyond its 14 lines, kept in a side file beside the
// scale file ("ScaleData_Temp.txt" -> "ScaleData_Temp_Calibration.ini"), so
// that programs reading only the 14-line sets read the scale file as before:
// the calibration at full precision (picture pixels per millimetre and the
// picture size it was measured on) and whether the vertical span was typed.
// One section per set, named by its 1-based position:
//   [Set3]
//   Name=Objective 40x          the set's name, spans in hundredths: the
//   HorizontalLength=29         entry belongs to the set only while these
//   VerticalLength=22           still match (another program may have edited
//                               or moved the sets)
//   PixelsPerMM=2173.91304347826
//   Format=640x480
//   VerticalTyped=0
// No widgets.
#include "MeasureRecords.h"

#include <QMap>
#include <optional>
#include <QSize>
#include <QString>

namespace mivo {

struct CalibrationEntry {
    QString name;  // what the entry was written for
    int horizontalLength = 0;
    int verticalLength = 0;
    double pixelsPerMM = 0;  // 0: typed spans
    QSize picture;
    bool verticalTyped = false;
};

// Set index (0-based) -> its entry.
using CalibrationMap = QMap<int, CalibrationEntry>;

// The side file of a scale file.
QString CalibrationFilePath(const QString& scaleFilePath);

// The entry of a set with the given values (none when it holds nothing the
// 14 lines do not: typed spans whose vertical span looks as it always did).
std::optional<CalibrationEntry> CalibrationOf(const RulerScaleControl& scale);
// Puts the entry's values into a set just read from its 14 lines; without a
// matching entry, the vertical span counts as typed when it is not the 4:3
// span of the horizontal one.
void ApplyCalibration(const CalibrationEntry* entry, RulerScaleControl& scale);

CalibrationMap ParseCalibrations(const QString& text);
QString CalibrationsText(const CalibrationMap& entries, const QString& scaleFileName);

}  // namespace mivo
