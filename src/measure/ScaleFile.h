#pragma once
// Scale sets and scale files. A scale set is 14 text lines; a scale file is
// nothing but sets one after another (trailing lines that make no whole set
// are ignored):
//   0 name                      7 vertical origin
//   1 position in the file      8 ruler colour (0x00BBGGRR as a decimal)
//   2 horizontal span, 0.01 mm  9 monitor width mode
//   3 vertical span, 0.01 mm   10 monitor width in cm ("." written; "." or "," read)
//   4 horizontal ruler place   11 monitor width unit
//   5 vertical ruler place     12 show magnification ("1"/"0")
//   6 horizontal origin        13 magnification on saved pictures
// Files are read as UTF-8 (byte-order mark optional) or UTF-16 with a mark,
// LF or CRLF, and written as UTF-8 with LF, whole or not at all. What a set
// holds beyond these lines (a calibration at full precision, a typed vertical
// span) goes to a side file that readers of the 14 lines never see
// (ScaleCalibration.h).
#include "MeasureRecords.h"
#include "ScaleCalibration.h"

#include <QString>
#include <QStringList>

namespace mivo {

inline constexpr int kLinesPerSet = 14;
inline const QString kDefaultSetName = QStringLiteral("Default H Magnification");

// The scale list: the lines of the working file while the program runs.
// Lines stay as they were read until their set is rewritten.
class ScaleList {
public:
    QStringList lines;
    QString source;  // the file the lines came from, named in errors
    // The working file could not be read nor kept aside: the lines are the
    // defaults, and the file under source is left as it is (never written).
    bool sourceKept = false;
    // The side file's entries, by set index; they follow the sets through
    // Append, Rewrite, Rename and Delete.
    CalibrationMap calibrations;

    int SetCount() const { return static_cast<int>(lines.size()) / kLinesPerSet; }
    QString Name(int k) const;
    QStringList Names() const;

    // Reads set k into scale: out-of-range values are clamped; a line that is
    // no number takes the built-in default, and one error per such line
    // (naming the file and the 1-based line) is added to errors. ScaleNumber
    // is k + 1, whatever line 1 says. Fills the monitor fields as a freshly
    // applied set should (manual mode without a detected width; a width of 0
    // takes the detected one). False when there is no set k.
    bool Apply(int k, RulerScaleControl& scale, QStringList* errors = nullptr) const;
    // Adds the current values as a new last set (its line 1 is its position).
    void Append(const RulerScaleControl& scale);
    // Replaces set k with the current values.
    bool Rewrite(int k, const RulerScaleControl& scale);
    // Replaces the name of set k (line breaks become spaces).
    bool Rename(int k, const QString& name);
    // Removes set k (only k >= 2: the first two are protected), numbers the
    // later sets by their new positions and returns the set to select (k - 1);
    // -1 when nothing was removed.
    int Delete(int k);
};

// The 14 lines of a set holding the given values.
QStringList SetLines(const RulerScaleControl& scale, int position);
// A name as it can be stored in one line.
QString StorableName(QString name);

// Splits decoded file text into lines (LF or CRLF; the last line break ends
// the last line rather than starting an empty one).
QStringList SplitLines(const QString& text);
// Reads a scale file into list; false with an error naming the file when it
// cannot be read, is larger than kMaxTextFileBytes or holds no text.
bool ReadScaleFile(const QString& path, ScaleList& list, QString* error = nullptr);
// Writes the list to path as UTF-8, whole or not at all; false with an error
// naming the file. The list is not touched. A list whose source is marked
// sourceKept is never written over that source.
bool WriteScaleFile(const QString& path, const ScaleList& list, QString* error = nullptr);

// The two sets the program falls back on when the default file is missing
// or damaged.
ScaleList BuiltInScaleList();

// Start-up: the working file when it is sound; otherwise the default file
// (then saved as the working file). A working file that cannot be read (or
// is too large, or no text) is kept beside it as "<name>.bad" first. A working file whose first set is not the
// default set is kept beside it as "<name>.bak" before the defaults replace
// it. A missing or damaged default file gives the built-in sets and an error.
// Errors are added to errors; the list is always usable afterwards.
ScaleList LoadScaleList(const QString& defaultPath, const QString& workingPath, QStringList* errors = nullptr);

// "Reset to defaults": the default file (or the built-in sets), saved as the
// working file.
ScaleList ResetScaleList(const QString& defaultPath, const QString& workingPath, QStringList* errors = nullptr);

}  // namespace mivo
