// Capture file names: the stamps, every row of the save naming table by tab and
// kind of save, the save dialog's result rule with its redirects, names made
// free when taken (two snapshots in one second), and the recording names.
#include "CaptureNames.h"
#include "PictureFiles.h"
#include "TestProfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSet>

#include <optional>
#include <string>

using namespace mivo;

namespace {

// 2024-03-07 23:05:02: an hour past noon shows a 12-hour clock, one-digit
// fields show missing leading zeros.
const QDateTime kStamp(QDate(2024, 3, 7), QTime(23, 5, 2));
// kS14 and kS12 are the long and short stamps expected for kStamp. The short one is the long one
// without its first two digits. Every expected name below is built from these two strings rather
// than written out per row.
const QString kS14 = QStringLiteral("20240307230502");
const QString kS12 = QStringLiteral("240307230502");
// The three folders are indexed by kListBmp, kListJpg and kListAvi. They are only used as text.
// Every existence check in the table tests goes through kNothingExists, so nothing on disk is ever
// looked at.
const ListPaths kFolders = {QStringLiteral("/home/u/Corvanta Technology/Mivo-CAM/DATA/Image/Bmp"),
                            QStringLiteral("/home/u/Corvanta Technology/Mivo-CAM/DATA/Image/Jpg"),
                            QStringLiteral("/home/u/Corvanta Technology/Mivo-CAM/DATA/Video")};
const QString kB = kFolders[kListBmp];
const QString kJ = kFolders[kListJpg];
// MeasureSuffix turns these spans into the prefix "v1200h1600_": "v" and the vertical span, then
// "h" and the horizontal span, then an underscore.
const ScaleSpans kSpans{1200, 1600};  // vertical, horizontal

// Answers "no" for every path, so each naming function returns its first candidate name without a
// numbered suffix.
const FileExists kNothingExists = [](const QString&) { return false; };

TEST(CaptureNames, StampsAre24HourWithLeadingZeros) {
    EXPECT_EQ(LongStamp(kStamp), kS14);
    EXPECT_EQ(ShortStamp(kStamp), kS12);
    // At midnight the hour, minute and second still take two zero digits each, so the stamp keeps
    // its full length of 14.
    EXPECT_EQ(LongStamp(QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0))), "19991231000000");
    EXPECT_EQ(MeasureSuffix(kSpans), "v1200h1600_");
}

// PlanRow holds the expected save plan for one tab and one kind of save. An empty automatic path
// means that kind of save has no automatic file.
struct PlanRow {
    const char* name;
    ListKind tab;
    bool measurement;
    PictureType type;
    QString initialFolder, dialogDefault, automatic;
    bool showJpgTabFirst;
};

// gtest calls this to print a row in failure messages and test names, so a failing row shows by
// its name instead of as raw bytes.
void PrintTo(const PlanRow& row, std::ostream* os) { *os << row.name; }

// The AVI tab saves like the JPEG tab, and it alone asks for the JPEG tab first. The measurement
// rows name the file with the spans prefix and the short stamp, and have no automatic path.
const PlanRow kPlanRows[] = {
    {"BmpTab", kListBmp, false, PictureType::Bmp, kB, "Bmp_" + kS14, kB + "/Bmp_" + kS14 + ".bmp", false},
    {"JpgTab", kListJpg, false, PictureType::Jpg, kJ, "Jpg_" + kS14, kJ + "/Jpg_" + kS14 + ".jpg", false},
    {"AviTab", kListAvi, false, PictureType::Jpg, kJ, "Jpg_" + kS14, kJ + "/Jpg_" + kS14 + ".jpg", true},
    {"BmpTabMeasurement", kListBmp, true, PictureType::Bmp, kB, "v1200h1600_" + kS12, QString(), false},
    {"JpgTabMeasurement", kListJpg, true, PictureType::Jpg, kJ, "v1200h1600_" + kS12, QString(), false},
    {"AviTabMeasurement", kListAvi, true, PictureType::Jpg, kJ, "v1200h1600_" + kS12, QString(), false},
};

class SavePlanTable : public ::testing::TestWithParam<PlanRow> {};

TEST_P(SavePlanTable, NamesFollowTabAndKindOfSave) {
    const PlanRow& row = GetParam();
    // Measurement rows plan with the spans and the others with none. This choice alone decides
    // whether names carry the spans prefix.
    const std::optional<ScaleSpans> spans = row.measurement ? std::optional(kSpans) : std::nullopt;
    const PictureSavePlan plan = PlanPictureSave(row.tab, kFolders, kStamp, spans);
    EXPECT_EQ(plan.Type, row.type);
    EXPECT_EQ(plan.InitialFolder, row.initialFolder);
    EXPECT_EQ(plan.DialogDefault, row.dialogDefault);
    EXPECT_EQ(plan.Automatic, row.automatic);
    EXPECT_EQ(plan.ShowJpgTabFirst, row.showJpgTabFirst);
    // When nothing exists, the automatic file equals the planned one unchanged, including the
    // empty path of the measurement rows.
    EXPECT_EQ(AutomaticPictureFile(plan, kNothingExists), row.automatic);

    // Both kinds' names exist whatever the tab, for the dialog's result.
    const QString stem = row.measurement ? "v1200h1600_" + kS12 : QString();
    // The BMP redirect always lands in the BMP folder and the JPEG redirect in the JPEG folder,
    // whichever tab made the plan. Measurement saves share one stem for both kinds.
    EXPECT_EQ(plan.Bmp.Redirect, kB + "/" + (row.measurement ? stem : "Bmp_" + kS14) + ".bmp");
    EXPECT_EQ(plan.Jpg.Redirect, kJ + "/" + (row.measurement ? stem : "Jpg_" + kS14) + ".jpg");
}

// The name generator makes each instance read as its row name, for example
// SavePlanTable.NamesFollowTabAndKindOfSave/AviTab.
INSTANTIATE_TEST_SUITE_P(CaptureNames, SavePlanTable, ::testing::ValuesIn(kPlanRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChoiceRow {
    const char* name;
    QString chosen;
    bool measurement;
    std::optional<PictureType> type;  // nullopt: nothing is written
    QString writtenTo;
    bool redirected;
};

void PrintTo(const ChoiceRow& row, std::ostream* os) { *os << row.name; }

// A folder that is neither default folder, so a choice made there is never redirected.
const QString kOther = QStringLiteral("/home/u/Pictures");
// The extension alone decides the type, in any case, and only .jpg and .bmp count. A file of one
// kind chosen inside the other kind's default folder is replaced by that kind's redirect. The
// folder match is case-sensitive, and a dot inside a folder name is no extension.
const ChoiceRow kChoiceRows[] = {
    {"Jpg", kOther + "/a.jpg", false, PictureType::Jpg, kOther + "/a.jpg", false},
    {"JpgUpperCase", kOther + "/a.JPG", false, PictureType::Jpg, kOther + "/a.JPG", false},
    {"BmpMixedCase", kOther + "/a.Bmp", false, PictureType::Bmp, kOther + "/a.Bmp", false},
    {"JpgIntoBmpFolderRedirects", kB + "/typed.jpg", false, PictureType::Jpg, kJ + "/Jpg_" + kS14 + ".jpg", true},
    {"BmpIntoJpgFolderRedirects", kJ + "/typed.bmp", false, PictureType::Bmp, kB + "/Bmp_" + kS14 + ".bmp", true},
    {"JpgIntoJpgFolder", kJ + "/typed.jpg", false, PictureType::Jpg, kJ + "/typed.jpg", false},
    {"BmpIntoBmpFolder", kB + "/typed.bmp", false, PictureType::Bmp, kB + "/typed.bmp", false},
    {"FolderTextIsCaseSensitive", "/home/u/data/image/bmp/typed.jpg", false, PictureType::Jpg,
     "/home/u/data/image/bmp/typed.jpg", false},
    {"MeasurementJpgRedirect", kB + "/typed.jpg", true, PictureType::Jpg, kJ + "/v1200h1600_" + kS12 + ".jpg", true},
    {"MeasurementBmpRedirect", kJ + "/typed.bmp", true, PictureType::Bmp, kB + "/v1200h1600_" + kS12 + ".bmp", true},
    {"JpegExtensionWritesNothing", kJ + "/a.jpeg", false, std::nullopt, QString(), false},
    {"NoExtensionWritesNothing", kJ + "/a", false, std::nullopt, QString(), false},
    {"DotOnlyInFolderWritesNothing", "/home/u/old.jpg/a", false, std::nullopt, QString(), false},
    {"OtherTypeWritesNothing", kJ + "/a.png", false, std::nullopt, QString(), false},
};

class SaveChoiceTable : public ::testing::TestWithParam<ChoiceRow> {};

TEST_P(SaveChoiceTable, ExtensionDecidesAndDefaultFolderOfTheOtherKindRedirects) {
    const ChoiceRow& row = GetParam();
    // Each row is checked under all three tabs and must give the same result under each.
    for (const ListKind tab : {kListBmp, kListJpg, kListAvi}) {  // the tab does not matter
        const PictureSavePlan plan =
            PlanPictureSave(tab, kFolders, kStamp, row.measurement ? std::optional(kSpans) : std::nullopt);
        const std::optional<PictureSaveTarget> target = ResolveSaveChoice(row.chosen, plan, kNothingExists);
        // ASSERT ends the test on a mismatch, so *row.type below is never read from an empty
        // optional.
        ASSERT_EQ(target.has_value(), row.type.has_value()) << tab;
        if (!target) continue;
        EXPECT_EQ(target->Type, *row.type);
        EXPECT_EQ(target->Path, row.writtenTo);
        EXPECT_EQ(target->Redirected, row.redirected);
    }
}

INSTANTIATE_TEST_SUITE_P(CaptureNames, SaveChoiceTable, ::testing::ValuesIn(kChoiceRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureNames, TakenNamesGetANumberBeforeTheExtension) {
    QSet<QString> taken;
    const FileExists exists = [&](const QString& p) { return taken.contains(p); };
    EXPECT_EQ(FreeFileName("/f/Jpg_1.jpg", exists), "/f/Jpg_1.jpg");
    taken = {"/f/Jpg_1.jpg"};
    // One taken name gives "_2" before the extension.
    EXPECT_EQ(FreeFileName("/f/Jpg_1.jpg", exists), "/f/Jpg_1_2.jpg");
    taken = {"/f/Jpg_1.jpg", "/f/Jpg_1_2.jpg", "/f/Jpg_1_3.jpg"};
    // With _2 and _3 also taken, the search goes on to _4.
    EXPECT_EQ(FreeFileName("/f/Jpg_1.jpg", exists), "/f/Jpg_1_4.jpg");
    taken = {"/f.d/Video"};
    // A dot in the folder part is not taken for an extension, so the number goes at the end of the
    // name.
    EXPECT_EQ(FreeFileName("/f.d/Video", exists), "/f.d/Video_2");
    // When every candidate exists, FreeFileName gives up and returns an empty string.
    EXPECT_EQ(FreeFileName("/f/x.jpg", [](const QString&) { return true; }), QString());

    // The redirect is made free as well; a name the user chose is not.
    const PictureSavePlan plan = PlanPictureSave(kListJpg, kFolders, kStamp, std::nullopt);
    // Both the redirect and a name the user typed are taken. Only the redirect is moved on to
    // "_2"; the typed name is returned as it was chosen.
    taken = {plan.Jpg.Redirect, kJ + "/mine.jpg"};
    EXPECT_EQ(ResolveSaveChoice(kB + "/typed.jpg", plan, exists)->Path, kJ + "/Jpg_" + kS14 + "_2.jpg");
    EXPECT_EQ(ResolveSaveChoice(kJ + "/mine.jpg", plan, exists)->Path, kJ + "/mine.jpg");
}

// Two automatic snapshots within one second, written for real: two files.
TEST(CaptureNames, TwoAutomaticSnapshotsInOneSecondKeepBothFiles) {
    test::TestProfile profile;
    // All three kinds point at the one profile folder, so the AVI tab's JPEG snapshots land there.
    const ListPaths folders = {profile.Path(), profile.Path(), profile.Path()};
    // Small pictures of two colours, so the pixels read back show which snapshot each file holds.
    QImage first(8, 8, QImage::Format_BGR888), second(8, 8, QImage::Format_BGR888);
    first.fill(Qt::red);
    second.fill(Qt::blue);
    QStringList written;
    for (const QImage* picture : {&first, &second}) {
        // The plan is made again with the same stamp each time, as two snapshots within one second
        // would be. FileExistsOnDisk sees the first file, so the second gets "_2".
        const PictureSavePlan plan = PlanPictureSave(kListAvi, folders, kStamp, std::nullopt);
        const QString file = AutomaticPictureFile(plan, FileExistsOnDisk);
        ASSERT_TRUE(SaveJpgFile(file, *picture, kDefaultJpegQuality, nullptr));
        written << file;
    }
    EXPECT_EQ(written,
              (QStringList{profile.Path() + "/Jpg_" + kS14 + ".jpg", profile.Path() + "/Jpg_" + kS14 + "_2.jpg"}));
    // The pixel checks prove that the first file kept red and was not overwritten by the blue
    // second one.
    EXPECT_GT(qRed(QImage(written[0]).pixel(4, 4)), 200);
    EXPECT_GT(qBlue(QImage(written[1]).pixel(4, 4)), 200);
}

TEST(CaptureNames, RecordingNames) {
    EXPECT_EQ(RecordingBaseName(kStamp), "Video_" + kS14);
    const QString expected = kFolders[kListAvi] + "/Video_" + kS14 + ".avi";
    EXPECT_EQ(AutomaticRecordingFile(kFolders[kListAvi], kStamp, kNothingExists), expected);
    // A trailing separator on the folder gives the same path, with no doubled slash.
    EXPECT_EQ(AutomaticRecordingFile(kFolders[kListAvi] + "/", kStamp, kNothingExists), expected);
    // Only the plain name counts as taken here, so the first free name is the one with "_2".
    EXPECT_EQ(AutomaticRecordingFile(kFolders[kListAvi], kStamp, [&](const QString& p) { return p == expected; }),
              kFolders[kListAvi] + "/Video_" + kS14 + "_2.avi");
}

TEST(CaptureNames, OpenFileStartsInTheDefaultFolders) {
    const QString data = QStringLiteral("/home/u/Corvanta Technology/Mivo-CAM/");
    // The picture folders come back with a trailing slash and the video folder without one. Both
    // forms are pinned as they are.
    EXPECT_EQ(OpenPictureFolder(PictureType::Bmp, data), data + "DATA/Image/Bmp/");
    EXPECT_EQ(OpenPictureFolder(PictureType::Jpg, data), data + "DATA/Image/Jpg/");
    EXPECT_EQ(OpenVideoFolder(data), data + "DATA/Video");
}

}  // namespace
