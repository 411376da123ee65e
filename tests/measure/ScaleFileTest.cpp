// Scale files: reading every text form, each list operation, the clamping of
// bad values, and the start-up rules for out-of-date and damaged files.
#include "ScaleFile.h"
#include "ScaleMath.h"
#include "TestProfile.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace mivo {
namespace {

// The 14 lines of a set, written as a user's file would hold them.
QStringList Set(const QString& name, int number, int h, int v, const QString& width = QStringLiteral("34.5")) {
    // Line layout by index: 0 name, 1 number, 2 and 3 the horizontal and vertical spans in
    // hundredths of a mm, 4 and 5 the positions, 8 the colour, 9 the width mode, 10 the width in
    // cm, 12 show magnification, 13 the saved magnification mode.
    return {name, QString::number(number), QString::number(h), QString::number(v), "3", "1", "0", "0", "255",
            "1", width, "0", "1", "3"};
}

// Each test works inside a TestProfile folder. Path places a file name under that folder.
class ScaleFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return profile.Path() + u'/' + name; }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        // ASSERT in a void helper only ends the helper, so a failed open stops the write and flags
        // the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile f(Path(name));
        // An unreadable or missing file reads as an empty array, so checks on absent files compare
        // against empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray Utf8(const QStringList& lines, const char* eol = "\n") {
        // The separator is also appended after the last line, as a normally saved file would end.
        return (lines.join(QString::fromLatin1(eol)) + QString::fromLatin1(eol)).toUtf8();
    }
    test::TestProfile profile;
};

TEST_F(ScaleFileTest, EveryTextFormReadsTheSameSets) {
    const QStringList lines = Set(kDefaultSetName, 1, 128, 96) + Set("Set β", 2, 560, 420);
    // A little-endian UTF-16 byte order mark, followed by each character written low byte first.
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : lines.join('\n') + '\n') {
        utf16le += char(c.unicode() & 0xFF);
        utf16le += char(c.unicode() >> 8);
    }
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"lf", Utf8(lines)},
        {"crlf", Utf8(lines, "\r\n")},
        {"bom", QByteArray("\xEF\xBB\xBF") + Utf8(lines, "\r\n")},
        {"utf16", utf16le},
        {"no final break", Utf8(lines).chopped(1)},
    };
    // The five encodings and line endings must all give identical lines. So the reader has to drop
    // the byte order mark and the carriage returns, and accept a last line with no break.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("s.txt", c.bytes);
        ScaleList list;
        ASSERT_TRUE(ReadScaleFile(Path("s.txt"), list));
        ASSERT_EQ(list.SetCount(), 2);
        EXPECT_EQ(list.Names(), (QStringList{kDefaultSetName, "Set β"}));
        EXPECT_EQ(list.lines, lines);
    }
}

TEST_F(ScaleFileTest, TrailingLinesThatMakeNoWholeSetAreIgnored) {
    ScaleList list;
    list.lines = Set("a", 1, 1, 1) + Set("b", 2, 2, 2) + QStringList{"stray"};
    // 2 × 14 + 1 lines. The single stray line makes no whole set, so only two sets are counted and
    // index 2 cannot be applied.
    ASSERT_EQ(list.lines.size(), 29);
    EXPECT_EQ(list.SetCount(), 2);
    RulerScaleControl s;
    EXPECT_FALSE(list.Apply(2, s));
}

TEST_F(ScaleFileTest, ApplyReadsEveryLineAndDerivesTheMillimetres) {
    ScaleList list;
    list.lines = Set("a", 1, 560, 420);
    RulerScaleControl s;
    // The detected width is 34, but the set's mode line is 1 (manual), so its stored 34.5 cm is
    // used instead.
    s.DetectedWidthCM = 34;
    QStringList errors;
    ASSERT_TRUE(list.Apply(0, s, &errors));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(s.ScaleName, "a");
    EXPECT_DOUBLE_EQ(s.HorizontalMM, 5.6);
    EXPECT_DOUBLE_EQ(s.VerticalMM, 4.2);
    EXPECT_EQ(s.HorizontalPosition, 3);
    EXPECT_EQ(s.VerticalPosition, 1);
    EXPECT_EQ(s.RulerColor, 255u);
    EXPECT_EQ(s.MonitorWidthMode, 1);
    EXPECT_EQ(s.MonitorWidthModeSaved, 1);
    EXPECT_DOUBLE_EQ(s.MonitorWidthCM, 34.5);
    EXPECT_DOUBLE_EQ(s.MonitorWidthEditCM, 34.5);
    EXPECT_TRUE(s.ShowMagnification);
    EXPECT_EQ(s.SavedImageMagMode, 3);
    // 5.6 mm across 640 pixels gives 5.6 / 640 = 0.00875 mm per pixel.
    EXPECT_DOUBLE_EQ(MmPerSurfacePixel(s, QSize(640, 480)).x, 0.00875);
}

TEST_F(ScaleFileTest, MonitorFieldsOfAnAppliedSet) {
    const struct {
        double detected;
        QString widthLine;
        int modeLine;
        int mode;
        double width;
    } cases[] = {
        {34, "0", 0, 0, 34},       // no stored width: the detected one
        {0, "40", 0, 1, 40},       // nothing detected: manual
        {0, "0", 0, 1, 0},         // neither
        {34, "40", 1, 1, 40},      // manual stays manual
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widthLine.toStdString() + " detected " + std::to_string(c.detected));
        ScaleList list;
        list.lines = Set("a", 1, 100, 100, c.widthLine);
        list.lines[9] = QString::number(c.modeLine);
        RulerScaleControl s;
        s.DetectedWidthCM = c.detected;
        list.Apply(0, s);
        EXPECT_EQ(s.MonitorWidthMode, c.mode);
        EXPECT_DOUBLE_EQ(s.MonitorWidthCM, c.width);
        EXPECT_DOUBLE_EQ(s.MonitorWidthEditCM, c.width);
    }
}

// Out-of-range values are clamped silently; text that is no number takes
// the default and one error names the file and the line.
TEST_F(ScaleFileTest, BadValuesAreClampedOrReplacedWithOneErrorEach) {
    const struct {
        int line;
        QString text;
        int errors;
        std::function<void(const RulerScaleControl&)> check;
    } cases[] = {
        {2, "-5", 0, [](auto& s) { EXPECT_EQ(s.HorizontalLength, 0); }},
        {2, "123456789012345678901234", 0, [](auto& s) { EXPECT_EQ(s.HorizontalLength, 9999); }},
        {3, "1e308", 1, [](auto& s) { EXPECT_EQ(s.VerticalLength, 96); }},
        {3, "nan", 1, [](auto& s) { EXPECT_EQ(s.VerticalLength, 96); }},
        {4, "7", 0, [](auto& s) { EXPECT_EQ(s.HorizontalPosition, 3); }},
        {8, "16777215", 0, [](auto& s) { EXPECT_EQ(s.RulerColor, 0xFFFFFEu); }},
        {8, "99999999", 0, [](auto& s) { EXPECT_EQ(s.RulerColor, 0xFFFFFEu); }},
        {10, "52,1", 0, [](auto& s) { EXPECT_DOUBLE_EQ(s.MonitorWidthCM, 52.1); }},
        {10, "52.126", 0, [](auto& s) { EXPECT_DOUBLE_EQ(s.MonitorWidthCM, 52.13); }},
        {10, "1e308", 0, [](auto& s) { EXPECT_DOUBLE_EQ(s.MonitorWidthCM, 1000); }},
        {10, "-3", 0, [](auto& s) { EXPECT_DOUBLE_EQ(s.MonitorWidthCM, 34); }},  // 0: the detected width
        {10, "inf", 1, [](auto& s) { EXPECT_DOUBLE_EQ(s.MonitorWidthCM, 34); }},
        {12, "-2", 0, [](auto& s) { EXPECT_TRUE(s.ShowMagnification); }},
        {12, "0", 0, [](auto& s) { EXPECT_FALSE(s.ShowMagnification); }},
        {13, "", 1, [](auto& s) { EXPECT_EQ(s.SavedImageMagMode, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ScaleList list;
        list.source = Path("ScaleData_Temp.txt");
        list.lines = Set("x", 1, 100, 100) + Set("y", 2, 100, 100);
        // The bad text goes into the second set, at index kLinesPerSet + line. This checks that
        // offsets and error line numbers count past the first set.
        list.lines[kLinesPerSet + c.line] = c.text;
        RulerScaleControl s;
        s.DetectedWidthCM = 34;
        QStringList errors;
        list.Apply(1, s, &errors);
        c.check(s);
        // ASSERT stops this case when the error count is wrong, so errors[0] is only read when it
        // exists.
        ASSERT_EQ(errors.size(), c.errors);
        if (c.errors) {
            EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(list.source))) << errors[0].toStdString();
            EXPECT_TRUE(errors[0].contains(QStringLiteral("line %1").arg(kLinesPerSet + c.line + 1)));
        }
        EXPECT_EQ(list.lines[kLinesPerSet + c.line], c.text);  // kept as read
    }
}

TEST_F(ScaleFileTest, AStaleNumberLineDoesNotSelectAnotherSet) {
    ScaleList list;
    // The first set's number line says 7, but the applied ScaleNumber comes from the set's
    // position: index 0 gives 1, index 1 gives 2.
    list.lines = Set("a", 7, 100, 100) + Set("b", 1, 200, 200);
    RulerScaleControl s;
    list.Apply(0, s);
    EXPECT_EQ(s.ScaleNumber, 1);
    list.Apply(1, s);
    EXPECT_EQ(s.ScaleNumber, 2);
}

TEST_F(ScaleFileTest, AppendRewriteRenameWriteTheCurrentValues) {
    ScaleList list = BuiltInScaleList();
    RulerScaleControl s;
    // The CR and LF each become a space, giving "two  lines" with two spaces. This keeps the name
    // on one line, so the 14-line layout holds.
    s.ScaleName = "two\r\nlines";
    SetSpans(s, 560, 420);
    s.RulerColor = 0xFFFFFF;
    s.MonitorWidthCM = 52.126;
    s.ShowMagnification = true;
    list.Append(s);
    ASSERT_EQ(list.SetCount(), 3);
    EXPECT_EQ(list.lines.mid(28), (QStringList{"two  lines", "3", "560", "420", "0", "0", "0", "0", "16777214", "0",
                                               "52.13", "0", "1", "0"}));
    s.ShowMagnification = false;
    // 0.1 + 0.2 is not exactly 0.3 in binary, yet it is written as "0.3" after rounding to
    // hundredths.
    s.MonitorWidthCM = 0.1 + 0.2;
    ASSERT_TRUE(list.Rewrite(1, s));
    // The number line written by Rewrite is the position plus one: index 1 gives "2".
    EXPECT_EQ(list.lines[14 + 1], "2");
    EXPECT_EQ(list.lines[14 + 10], "0.3");
    EXPECT_EQ(list.lines[14 + 12], "0");
    // The LF in the new name is replaced by a space, so the set still takes 14 lines.
    ASSERT_TRUE(list.Rename(2, "new\nname"));
    EXPECT_EQ(list.Name(2), "new name");
    EXPECT_EQ(list.SetCount(), 3);  // a name never shifts the later sets
}

TEST_F(ScaleFileTest, DeletingRenumbersTheLaterSetsAndSelectsThePreviousOne) {
    ScaleList list;
    // Five sets, named and numbered 1 to 5.
    for (int i = 1; i <= 5; ++i) list.lines += Set(QString::number(i), i, 100, 100);
    // Delete returns the index to select next, or -1 when nothing is deleted.
    EXPECT_EQ(list.Delete(1), -1);  // protected
    EXPECT_EQ(list.Delete(2), 1);   // the third set
    ASSERT_EQ(list.SetCount(), 4);
    EXPECT_EQ(list.Names(), (QStringList{"1", "2", "4", "5"}));
    // After deleting, the number lines run 1 to 4 again with no gap.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(list.lines[j * kLinesPerSet + 1], QString::number(j + 1));
}

TEST_F(ScaleFileTest, WrittenFilesAreUtf8WithDotDecimalsAndReadBackEqual) {
    ScaleList list = BuiltInScaleList();
    list.lines[0 + 10] = "52,5";
    ASSERT_TRUE(WriteScaleFile(Path("w.txt"), list));
    const QByteArray bytes = Read("w.txt");
    // The written file has no byte order mark and uses LF line endings only.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains('\r'));
    ScaleList back;
    ASSERT_TRUE(ReadScaleFile(Path("w.txt"), back));
    EXPECT_EQ(back.lines, list.lines);
}

TEST_F(ScaleFileTest, StartUpWithoutWorkingFileCopiesTheDefaults) {
    // No Work.txt exists yet, so loading copies the default file byte for byte under the working
    // name, with no error.
    const QByteArray defaults = Utf8(Set(kDefaultSetName, 1, 128, 96) + Set("L", 2, 640, 480));
    Write("Def.ini", defaults);
    QStringList errors;
    const ScaleList list = LoadScaleList(Path("Def.ini"), Path("Work.txt"), &errors);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(list.SetCount(), 2);
    EXPECT_EQ(Read("Work.txt"), defaults);
}

TEST_F(ScaleFileTest, AByteOrderMarkOrCarriageReturnsKeepTheUsersSets) {
    const QStringList sets = Set(kDefaultSetName, 1, 128, 96) + Set("L", 2, 640, 480) + Set("mine", 3, 5, 5);
    Write("Def.ini", Utf8(Set(kDefaultSetName, 1, 128, 96)));
    // A byte order mark and CRLF endings in the working file do not make it count as out of date.
    // The user's third set, "mine", survives.
    Write("Work.txt", QByteArray("\xEF\xBB\xBF") + Utf8(sets, "\r\n"));
    QStringList errors;
    const ScaleList list = LoadScaleList(Path("Def.ini"), Path("Work.txt"), &errors);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(list.Name(2), "mine");
}

TEST_F(ScaleFileTest, AnOutOfDateWorkingFileIsKeptAsBackupBeforeTheDefaultsReplaceIt) {
    // A working file whose first set is not named kDefaultSetName counts as out of date.
    const QByteArray old = Utf8(Set("Default Low Magnification", 1, 560, 420) + Set("mine", 2, 5, 5));
    Write("Def.ini", Utf8(Set(kDefaultSetName, 1, 128, 96) + Set("L", 2, 640, 480)));
    Write("Work.txt", old);
    QStringList errors;
    const ScaleList list = LoadScaleList(Path("Def.ini"), Path("Work.txt"), &errors);
    EXPECT_EQ(list.Name(0), kDefaultSetName);
    // The old bytes are saved as Work.txt.bak before Work.txt is replaced with the defaults.
    EXPECT_EQ(Read("Work.txt.bak"), old);
    EXPECT_EQ(Read("Work.txt"), Read("Def.ini"));
    // Once only: the next start finds the defaults in place.
    const ScaleList again = LoadScaleList(Path("Def.ini"), Path("Work.txt"), &errors);
    EXPECT_EQ(again.lines, list.lines);
    // The second load finds the defaults already in place and makes no further backup.
    EXPECT_FALSE(QFileInfo::exists(Path("Work.txt.bak.2")));
}

TEST_F(ScaleFileTest, ADamagedOrMissingDefaultFileGivesTheBuiltInSetsAndAnError) {
    const struct {
        const char* name;
        QByteArray defaults;
    } cases[] = {{"missing", {}}, {"wrong first set", Utf8(Set("Other", 1, 1, 1))}, {"too short", "a\nb\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed before each case, so a working file left by an earlier case
        // cannot hide the defaults' state.
        QFile::remove(Path("Def.ini"));
        QFile::remove(Path("Work.txt"));
        if (!c.defaults.isEmpty()) Write("Def.ini", c.defaults);
        QStringList errors;
        const ScaleList list = LoadScaleList(Path("Def.ini"), Path("Work.txt"), &errors);
        // In every case the loaded list equals the built-in sets, with exactly one error naming
        // Def.ini.
        EXPECT_EQ(list.lines, BuiltInScaleList().lines);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains("Def.ini"));
    }
}

TEST_F(ScaleFileTest, AnUnwritableWorkingFileIsNamedAndTheListStaysInMemory) {
    Write("Def.ini", Utf8(Set(kDefaultSetName, 1, 128, 96)));
    // The folder does not exist, so the working file cannot be created there.
    const QString working = Path("no such folder/Work.txt");
    QStringList errors;
    ScaleList list = LoadScaleList(Path("Def.ini"), working, &errors);
    ASSERT_EQ(errors.size(), 1);
    // Errors give the path with native separators, so the message matches what the user sees on
    // this platform.
    EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(working)));
    list.Rename(0, kDefaultSetName);
    RulerScaleControl s;
    s.ScaleName = "kept";
    list.Append(s);
    QString error;
    EXPECT_FALSE(WriteScaleFile(list.source, list, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(working)));
    // A failed write leaves the in-memory list as it was, edits included.
    EXPECT_EQ(list.Name(1), "kept");
}

TEST_F(ScaleFileTest, AWorkingFileThatCannotBeReadIsKeptAsideNeverWrittenOver) {
    const QByteArray defaults = Utf8(Set(kDefaultSetName, 1, 128, 96) + Set("L", 2, 640, 480));
    QByteArray utf16("\xFF\xFE", 2);
    // The defaults plus a user set, encoded as UTF-16LE with a byte order mark, like the bytes
    // built at the top of the first test.
    for (QChar c : QString::fromUtf8(Utf8(Set(kDefaultSetName, 1, 128, 96) + Set("mine", 3, 5, 5)))) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    // A fixed formula makes the noise bytes the same on every run.
    QByteArray noise(405, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 151 + 7) ^ 0xA5);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"random bytes", noise},
                 {"UTF-16 cut off", utf16.chopped(1)},
                 {"over the size bound", QByteArray(kMaxTextFileBytes + 1, '\n')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every file in the profile folder is cleared first, so a Work.txt.bad left by an earlier
        // case cannot satisfy the checks.
        for (const QString& name : QDir(profile.Path()).entryList(QDir::Files)) QFile::remove(Path(name));
        Write("Def.ini", defaults);
        Write("Work.txt", c.bytes);
        QStringList errors;
        ScaleList list = LoadScaleList(Path("Def.ini"), Path("Work.txt"), &errors);
        // The user is told which file and where the copy is; the copy is whole.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(Path("Work.txt"))));
        EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(Path("Work.txt.bad"))));
        EXPECT_EQ(Read("Work.txt.bad"), c.bytes);
        // The list holds the two default sets, 28 lines.
        EXPECT_EQ(list.lines.size(), 28);
        // The defaults stand under the working name, and saving the list
        // (New, Rename, Delete, Save) touches only that.
        EXPECT_EQ(Read("Work.txt"), defaults);
        RulerScaleControl s;
        s.ScaleName = "new";
        list.Append(s);
        ASSERT_TRUE(WriteScaleFile(Path("Work.txt"), list));
        // A later save writes only Work.txt. The .bad copy keeps the bytes that could not be read.
        EXPECT_EQ(Read("Work.txt.bad"), c.bytes);
    }
}

TEST_F(ScaleFileTest, AListWhoseFileCouldNotBeKeptAsideIsNeverWrittenOverIt) {
    // Three bytes: a UTF-16 byte order mark and half of one more character, which cannot be
    // decoded.
    const QByteArray damaged("\xFF\xFE\x00", 3);  // UTF-16 cut off
    Write("Work.txt", damaged);
    ScaleList list = BuiltInScaleList();
    list.source = Path("Work.txt");
    list.sourceKept = true;
    QString error;
    // With source pointing at Work.txt and sourceKept set, a write to that same path is refused.
    // The error names the path, and the damaged bytes stay.
    EXPECT_FALSE(WriteScaleFile(Path("Work.txt"), list, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(Path("Work.txt"))));
    EXPECT_EQ(Read("Work.txt"), damaged);
}

}  // namespace
}  // namespace mivo

namespace mivo {
namespace {

// A calibration at full precision and a typed vertical span go to the side
// file; the scale file keeps its 14-line sets with the rounded hundredths.
class ScaleCalibrationFile : public ScaleFileTest {
protected:
    // The sets of a file as a reader of the 14 lines alone takes them:
    // set k starts at line 14 k, lines 2 and 3 are the spans.
    static std::vector<std::pair<int, int>> OldReaderSpans(const QByteArray& bytes) {
        // Empty lines are skipped, so a final line break does not add a line to the count.
        const QStringList lines = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
        std::vector<std::pair<int, int>> spans;
        for (int k = 0; k + 14 <= lines.size(); k += 14) {
            bool h = false, v = false;
            spans.emplace_back(lines[k + 2].toInt(&h), lines[k + 3].toInt(&v));
            // A span line that is not an integer marks that set as {-1, -1}, so the comparison
            // fails for any set an old reader could not parse.
            if (!h || !v) spans.back() = {-1, -1};
        }
        // Any leftover lines beyond whole sets mean an old reader would see a broken file.
        EXPECT_EQ(lines.size() % 14, 0);
        return spans;
    }
};

TEST_F(ScaleCalibrationFile, ACalibrationReadsBackAtFullPrecision) {
    ScaleList list = BuiltInScaleList();
    RulerScaleControl s;
    s.ScaleName = QStringLiteral("Objective 40x");
    // At 500 / 0.23 pixels per mm, 640 pixels span 0.2944 mm, rounded to 29 hundredths. 480 pixels
    // span 0.2208 mm, rounded to 22.
    ASSERT_TRUE(SetCalibration(s, 500 / 0.23, {640, 480}));  // 29 x 22 hundredths
    list.Append(s);
    RulerScaleControl typed;
    typed.ScaleName = QStringLiteral("Typed");
    SetSpans(typed, 560, 420);
    typed.VerticalTyped = true;  // 4:3 by the numbers, but typed
    list.Append(typed);
    ASSERT_TRUE(WriteScaleFile(Path("ScaleData_Temp.txt"), list));
    // The side file's name is the scale file's base name with "_Calibration.ini" added.
    EXPECT_TRUE(QFileInfo::exists(Path("ScaleData_Temp_Calibration.ini")));

    // Readers of the 14 lines see the sets as before.
    EXPECT_EQ(OldReaderSpans(Read("ScaleData_Temp.txt")),
              (std::vector<std::pair<int, int>>{{128, 96}, {640, 480}, {29, 22}, {560, 420}}));

    ScaleList back;
    ASSERT_TRUE(ReadScaleFile(Path("ScaleData_Temp.txt"), back));
    RulerScaleControl read;
    ASSERT_TRUE(back.Apply(2, read));
    EXPECT_EQ(read.HorizontalLength, 29);
    // The full-precision horizontal width of 0.2944 mm gives back exactly 0.23 mm per 500 pixels.
    // The rounded 0.29 mm would give about 0.227.
    EXPECT_NEAR(read.HorizontalMM * 500 / 640, 0.23, 1e-12);  // not 0.29 * 500 / 640 = 0.227
    EXPECT_EQ(read.CalibratedWidth, 640);
    EXPECT_FALSE(read.VerticalTyped);
    ASSERT_TRUE(back.Apply(3, read));
    EXPECT_TRUE(read.VerticalTyped);
    // The same `read` object is reused across both Apply calls, so Apply must clear a calibration
    // left from the previous set.
    EXPECT_EQ(read.PixelsPerMM, 0);  // another set's calibration does not stay
    EXPECT_DOUBLE_EQ(read.VerticalMM, 4.2);
}

// A file without the side file (written by an older program) reads as its
// lines say; a vertical span that is not 4:3 counts as typed.
TEST_F(ScaleCalibrationFile, AnOldFileReadsAsItsLinesSay) {
    // No side file is written here, so every set takes its millimetres from its span lines alone.
    Write("old.txt", Utf8(Set(kDefaultSetName, 1, 128, 96) + Set("Wide", 2, 560, 300) + Set("Plain", 3, 560, 420)));
    ScaleList list;
    ASSERT_TRUE(ReadScaleFile(Path("old.txt"), list));
    const struct {
        int k;
        double h_mm, v_mm;
        bool typed;
    } cases[] = {{0, 1.28, 0.96, false}, {1, 5.6, 3.0, true}, {2, 5.6, 4.2, false}};
    for (const auto& c : cases) {
        RulerScaleControl s;
        ASSERT_TRUE(list.Apply(c.k, s));
        EXPECT_DOUBLE_EQ(s.HorizontalMM, c.h_mm);
        EXPECT_DOUBLE_EQ(s.VerticalMM, c.v_mm);
        EXPECT_EQ(s.VerticalTyped, c.typed) << c.k;
        EXPECT_EQ(s.PixelsPerMM, 0);
    }
}

// An entry whose set was changed or moved by a program that does not know
// the side file is ignored; the entries follow renames and deletions.
TEST_F(ScaleCalibrationFile, EntriesFollowTheirSetsAndStaleOnesAreIgnored) {
    ScaleList list = BuiltInScaleList();
    RulerScaleControl a, b;
    a.ScaleName = QStringLiteral("A");
    b.ScaleName = QStringLiteral("B");
    ASSERT_TRUE(SetCalibration(a, 500 / 0.23, {640, 480}));
    // 1000 / 0.05 is 20000 pixels per mm, calibrated at 1280 pixels wide.
    ASSERT_TRUE(SetCalibration(b, 1000 / 0.05, {1280, 720}));
    list.Append(a);
    list.Append(b);
    list.Rename(3, QStringLiteral("B renamed"));
    // Deleting A at index 2 selects index 1. B moves down to index 2 and keeps its calibration and
    // its new name.
    EXPECT_EQ(list.Delete(2), 1);
    RulerScaleControl read;
    ASSERT_TRUE(list.Apply(2, read));
    EXPECT_EQ(read.ScaleName, "B renamed");
    EXPECT_DOUBLE_EQ(read.PixelsPerMM, 20000);
    EXPECT_EQ(read.CalibratedWidth, 1280);

    // Another program rewrote the set's spans: the entry no longer holds.
    ASSERT_TRUE(WriteScaleFile(Path("s.txt"), list));
    QByteArray bytes = Read("s.txt");
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    lines[2 * 14 + 2] = QStringLiteral("7");
    Write("s.txt", lines.join(u'\n').toUtf8());
    ScaleList back;
    ASSERT_TRUE(ReadScaleFile(Path("s.txt"), back));
    ASSERT_TRUE(back.Apply(2, read));
    EXPECT_EQ(read.PixelsPerMM, 0);
    // With the entry ignored, the span line alone gives 7 hundredths, 0.07 mm, and no pixels per
    // mm.
    EXPECT_DOUBLE_EQ(read.HorizontalMM, 0.07);

    // Without entries the side file goes away.
    ASSERT_TRUE(WriteScaleFile(Path("s.txt"), BuiltInScaleList()));
    EXPECT_FALSE(QFileInfo::exists(Path("s_Calibration.ini")));
}

}  // namespace
}  // namespace mivo
