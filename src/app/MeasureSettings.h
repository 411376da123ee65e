#pragma once
// The measuring choices kept across restarts, in the section "Measure" of
// UserSysInfo.ini (other sections are left as they are):
//   Measure.ScaleName, Measure.ScaleNumber   the active scale set (by name,
//                                            its 1-based place as a hint)
//   Measure.LineInfo, Measure.CircleInfo,    what each shape's label shows
//   Measure.RectInfo, Measure.ShowUnit,
//   Measure.Decimals, Measure.TextColor
//   Measure.LengthUnit                       0 by the picture, 1 mm, 2 µm
//   Measure.ScaleBar                         1: a scale bar on snapshots,
//                                            measured pictures and the
//                                            measuring view
// No widgets.
#include "MeasureRecords.h"
#include "ScaleFile.h"

#include <QString>

namespace mivo {

// The set to make active at start-up: the remembered one (at its place when
// the name still matches there, else the first set of that name), else 0.
int RememberedScaleSet(const QString& settingsFile, const ScaleList& list);
// The label settings remembered (values out of range keep what info holds).
void ReadMeasureChoices(const QString& settingsFile, MeasureInfo& info);
// The unit and scale bar choices remembered (out of range: 0 and off).
struct RecordChoices {
    int lengthUnit = 0;
    bool scaleBar = false;
};
RecordChoices ReadRecordChoices(const QString& settingsFile);
// Writes the active set, the label settings and the unit (scale.LengthUnit).
bool WriteMeasureChoices(const QString& settingsFile, const RulerScaleControl& scale, const MeasureInfo& info,
                         QString* error = nullptr);
bool WriteScaleBarChoice(const QString& settingsFile, bool scaleBar, QString* error = nullptr);

}  // namespace mivo
