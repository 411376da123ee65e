#pragma once
// The measuring choices kept across restarts, in the section "Measure" of
// UserSysInfo.ini (other sections are left as they are):
//   Measure.ScaleName, Measure.ScaleNumber   the active scale set (by name,
//                                            its 1-based place as a hint)
//   Measure.LineInfo, Measure.CircleInfo,    what each shape's label shows
//   Measure.RectInfo, Measure.ShowUnit,
//   Measure.Decimals, Measure.TextColor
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
// Writes the active set and the label settings.
bool WriteMeasureChoices(const QString& settingsFile, const RulerScaleControl& scale, const MeasureInfo& info,
                         QString* error = nullptr);

}  // namespace mivo
