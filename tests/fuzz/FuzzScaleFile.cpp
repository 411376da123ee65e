// The scale file reader: any bytes decode, every set applies with its values
// in range (whatever the lines hold), and a set written from the applied
// values reads back to the same values with no error.
#include "FuzzSupport.h"
#include "IniFile.h"
#include "ScaleFile.h"

#include <QByteArray>

#include <algorithm>

namespace {

// The ranges an applied set must fall in, whatever its lines held; the millimetre spans must equal
// the stored lengths over 100 exactly, so a length of 1234 must give 12.34.
bool InRange(const mivo::RulerScaleControl& s) {
    return s.HorizontalLength >= 0 && s.HorizontalLength <= 9999 && s.VerticalLength >= 0 &&
           s.VerticalLength <= 9999 && s.HorizontalMM == s.HorizontalLength / 100.0 &&
           s.VerticalMM == s.VerticalLength / 100.0 && s.HorizontalPosition >= 0 && s.HorizontalPosition <= 3 &&
           s.VerticalPosition >= 0 && s.VerticalPosition <= 3 && s.HorizontalOrigin >= 0 && s.HorizontalOrigin <= 2 &&
           s.VerticalOrigin >= 0 && s.VerticalOrigin <= 2 && s.RulerColor <= 0xFFFFFE && s.MonitorWidthCM >= 0 &&
           s.MonitorWidthCM <= 1000 && (s.MonitorWidthMode == 0 || s.MonitorWidthMode == 1) &&
           (s.MonitorWidthUnit == 0 || s.MonitorWidthUnit == 1) && s.SavedImageMagMode >= 0 &&
           s.SavedImageMagMode <= 3;
}

// Compares the values a set carries through Rewrite and a second Apply; the millimetre spans are
// left out, as InRange already ties them to the lengths.
bool SameValues(const mivo::RulerScaleControl& a, const mivo::RulerScaleControl& b) {
    return a.ScaleName == b.ScaleName && a.HorizontalLength == b.HorizontalLength &&
           a.VerticalLength == b.VerticalLength && a.HorizontalPosition == b.HorizontalPosition &&
           a.VerticalPosition == b.VerticalPosition && a.HorizontalOrigin == b.HorizontalOrigin &&
           a.VerticalOrigin == b.VerticalOrigin && a.RulerColor == b.RulerColor &&
           a.MonitorWidthMode == b.MonitorWidthMode && a.MonitorWidthCM == b.MonitorWidthCM &&
           a.MonitorWidthUnit == b.MonitorWidthUnit && a.ShowMagnification == b.ShowMagnification &&
           a.SavedImageMagMode == b.SavedImageMagMode;
}

}  // namespace

// Runs once before any input, so Qt's warnings about bad data stay out of the output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::QuietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // fromRawData wraps the fuzzer's buffer without copying, so bytes is only valid during this
    // call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    mivo::ScaleList list;
    list.source = QStringLiteral("ScaleData_Temp.txt");
    list.lines = mivo::SplitLines(mivo::IniFile::DecodeText(bytes));
    // At most 64 sets are checked per input, which bounds the time spent on inputs that split into
    // many sets.
    for (int k = 0; k < std::min(list.SetCount(), 64); ++k) {
        mivo::RulerScaleControl applied;
        // Both Apply calls start from the same detected width, so anything derived from it matches
        // between the two runs.
        applied.DetectedWidthCM = 34;
        QStringList errors;
        MIVO_FUZZ_CHECK(list.Apply(k, applied, &errors));
        // Apply must succeed even on damaged lines; the errors it reports stay at or below
        // kLinesPerSet - 2.
        MIVO_FUZZ_CHECK(errors.size() <= mivo::kLinesPerSet - 2);
        // Set numbers are 1-based: set k = 0 is scale 1.
        MIVO_FUZZ_CHECK(applied.ScaleNumber == k + 1);
        MIVO_FUZZ_CHECK(InRange(applied));

        // A copy is rewritten so list keeps its original lines for the following sets.
        mivo::ScaleList rewritten = list;
        MIVO_FUZZ_CHECK(rewritten.Rewrite(k, applied));
        // Rewriting a set replaces its lines in place and must neither add nor drop a set.
        MIVO_FUZZ_CHECK(rewritten.SetCount() == list.SetCount());
        mivo::RulerScaleControl again;
        again.DetectedWidthCM = 34;
        errors.clear();
        MIVO_FUZZ_CHECK(rewritten.Apply(k, again, &errors));
        MIVO_FUZZ_CHECK(errors.isEmpty());
        // The one exemption is a name holding '\r', which need not read back unchanged.
        MIVO_FUZZ_CHECK(SameValues(applied, again) || applied.ScaleName.contains(u'\r'));
    }
    return 0;
}
