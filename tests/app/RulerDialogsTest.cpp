/*
 * Drives the ruler settings dialog and the measure info dialog through their controls, using the
 * main window's own instances. Editing a control stays inside the dialog until Save or OK copies
 * it into MainForm->Measure().scale and writes the working scale file; Cancel leaves both as they
 * were. Tests read that file back with ReadScaleFile and ScaleList::Apply to see what was stored.
 * Replies queued on MainForm->Answers answer the name prompt, colour picker and message boxes in
 * the order they are asked.
 */
#include "FileBytes.h"
#include "AppWindows.h"
#include "ColorDialogs.h"
#include "MainFormFixture.h"
#include "MeasureRecords.h"
#include "RadioGroup.h"
#include "RulerDialogs.h"
#include "ScaleFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace mivo;
using namespace mivo::test;

namespace {

// Fixture that opens the main window's ruler dialog for every test. Setting a detected width up
// front keeps the monitor width question from using up a queued message answer.
class RulerDialogs : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        MainForm->Measure().scale.DetectedWidthCM = 52;  // no question about the monitor width
        dlg = MainForm->SetRulerDlg;
        dlg->show();
        // Runs pending events so that whatever the dialog does on showing has finished before the
        // test acts.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The dialog belongs to the main window, so it is hidden here before the fixture's own
        // teardown runs.
        dlg->hide();
        MainFormFixture::TearDown();
    }
    QString WorkingFile() const { return MainForm->Folders.ScaleWorkingFile; }
    // Adds a third set through New, as the user would.
    void AddSet(const QString& name) {
        // The name is queued before the click because New asks for it as part of the click.
        MainForm->Answers.ScaleNames.Queue(name);
        dlg->NewBtn->click();
    }
    TSetRulerDlg* dlg = nullptr;
};

}  // namespace

TEST_F(RulerDialogs, TheFirstTwoSetsCanBeNeitherDeletedNorRenamed) {
    // The profile starts with two sets. Neither can be deleted or renamed, and only a user-added
    // third set enables those buttons.
    ASSERT_EQ(dlg->ScaleFile_CB->count(), 2);
    for (int k : {0, 1}) {
        dlg->ScaleFile_CB->setCurrentIndex(k);
        dlg->ScaleFile_CBChange();
        EXPECT_FALSE(dlg->DeleteBtn->isEnabled()) << k;
        EXPECT_FALSE(dlg->RenameBtn->isEnabled()) << k;
    }
    AddSet("Mine");
    EXPECT_TRUE(dlg->DeleteBtn->isEnabled());
    EXPECT_TRUE(dlg->RenameBtn->isEnabled());
}

TEST_F(RulerDialogs, ANewSetStartsWithoutSpansAndIsSavedAtOnce) {
    AddSet("10x objective");
    EXPECT_EQ(dlg->ScaleFile_CB->currentText(), "10x objective");
    // ScaleNumber counts from 1 while Names() indexes from 0, so the third set is number 3 and
    // entry 2.
    EXPECT_EQ(MainForm->Measure().scale.ScaleNumber, 3);
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, 0);
    EXPECT_EQ(dlg->hCSpinEdit->value(), 0);
    // Spans are hundredths of a millimetre, so 0 reads "0.00 mm".
    EXPECT_EQ(dlg->hLabel_mm->text(), "0.00 mm");
    ScaleList onDisk;
    ASSERT_TRUE(ReadScaleFile(WorkingFile(), onDisk));
    EXPECT_EQ(onDisk.Names().value(2), "10x objective");
}

TEST_F(RulerDialogs, NamesTheFileCannotHoldAreAskedAgain) {
    // Three names are queued for one New click. The empty name and the two-line name each bring a
    // message and a new prompt, and the third is accepted, so both Ok answers are used.
    MainForm->Answers.ScaleNames.Queue(QString());
    MainForm->Answers.ScaleNames.Queue(QStringLiteral("two\nlines"));
    MainForm->Answers.ScaleNames.Queue(QStringLiteral("物镜 40×"));
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->Answers.Messages.Queue(kMsgOk);
    dlg->NewBtn->click();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 2u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text, "Scale name can not is empty");
    ScaleList onDisk;
    ASSERT_TRUE(ReadScaleFile(WorkingFile(), onDisk));
    EXPECT_EQ(onDisk.SetCount(), 3);
    EXPECT_EQ(onDisk.Names().value(2), "物镜 40×");  // Unicode names round-trip

    // A cancelled prompt comes through as std::nullopt and adds no set.
    MainForm->Answers.ScaleNames.Queue(std::nullopt);  // Cancel adds nothing
    dlg->NewBtn->click();
    EXPECT_EQ(MainForm->ScaleSets.SetCount(), 3);
}

TEST_F(RulerDialogs, SpansAreClampedAndTheFixedRatioFollows) {
    // Spans stop at 9999 hundredths, which is 99.99 mm.
    dlg->hCSpinEdit->setValue(12000);
    EXPECT_EQ(dlg->hCSpinEdit->value(), 9999);
    EXPECT_EQ(dlg->hLabel_mm->text(), "99.99 mm");

    // The second ratio option fixes 4:3, so a horizontal span of 560 gives 560 × 3 / 4 = 420
    // vertically.
    dlg->RulerRatio_RG->Item(1)->click();
    dlg->hCSpinEdit->setValue(560);
    EXPECT_EQ(dlg->vCSpinEdit->value(), 420);
    EXPECT_TRUE(dlg->link->isVisible());

    dlg->RulerRatio_RG->Item(0)->click();
    dlg->hCSpinEdit->setValue(800);
    dlg->vCSpinEdit->setValue(100);
    dlg->RulerRatio_RG->Item(1)->click();  // fixing the ratio fits the vertical span at once
    EXPECT_EQ(dlg->vCSpinEdit->value(), 600);
    // Going the other way, 420 × 1.3333 = 559.99, which is truncated to 559 rather than rounded to
    // 560.
    dlg->vCSpinEdit->setValue(420);
    EXPECT_EQ(dlg->hCSpinEdit->value(), 559);  // by 1.3333
}

TEST_F(RulerDialogs, CancelLeavesTheActiveSetAndItsFileAsTheyWere) {
    // Comparing the file byte for byte proves that Cancel wrote nothing, not just that the values
    // read back the same.
    const QByteArray before = ReadAll(WorkingFile());
    const int h = MainForm->Measure().scale.HorizontalLength;
    dlg->hCSpinEdit->setValue(777);
    // Editing a control only enables Save; the active set keeps its old span until Save or OK.
    EXPECT_TRUE(dlg->SaveBtn->isEnabled());
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, h);
    dlg->CancelBtn->click();
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, h);
    EXPECT_EQ(ReadAll(WorkingFile()), before);
}

TEST_F(RulerDialogs, SaveAndOkCommitTheControls) {
    // The picker's white is stored as kWhiteStored, which is what both the active set and the file
    // are compared against.
    MainForm->Answers.Colors.Queue(0xFFFFFFu);
    dlg->RulerColorBtn->click();
    dlg->hCSpinEdit->setValue(640);
    dlg->vCSpinEdit->setValue(480);
    dlg->HorizontalPos_RG->Item(1)->click();
    dlg->SaveBtn->click();
    EXPECT_EQ(MainForm->Measure().scale.RulerColor, kWhiteStored);
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, 640);
    // 480 hundredths become 4.8 mm in the active set.
    EXPECT_DOUBLE_EQ(MainForm->Measure().scale.VerticalMM, 4.8);
    EXPECT_EQ(MainForm->Measure().scale.HorizontalPosition, 1);
    EXPECT_FALSE(dlg->SaveBtn->isEnabled());
    ScaleList onDisk;
    ASSERT_TRUE(ReadScaleFile(WorkingFile(), onDisk));
    RulerScaleControl read;
    // Apply(0, ...) copies the first set from the file into a fresh control block, showing what
    // Save actually wrote.
    onDisk.Apply(0, read);
    EXPECT_EQ(read.HorizontalLength, 640);
    EXPECT_EQ(read.RulerColor, kWhiteStored);

    dlg->vCSpinEdit->setValue(470);
    dlg->OKBtn->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(MainForm->Measure().scale.VerticalLength, 470);
}

TEST_F(RulerDialogs, AWorkingFileThatCannotBeWrittenIsNamedAndSaveStaysEnabled) {
    QFile::remove(WorkingFile());
    // A folder at the file's path makes the write fail. The message has to name the working file,
    // and the dialog, its Save button and the set count of 2 stay as they were.
    ASSERT_TRUE(QDir().mkpath(WorkingFile()));  // a folder where the file should be
    MainForm->Answers.Messages.Queue(kMsgOk);
    dlg->hCSpinEdit->setValue(700);
    dlg->OKBtn->click();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains("ScaleData_Temp.txt"));
    EXPECT_TRUE(dlg->isVisible());  // not closed as if saved
    EXPECT_TRUE(dlg->SaveBtn->isEnabled());
    EXPECT_EQ(MainForm->ScaleSets.SetCount(), 2);
}

TEST_F(RulerDialogs, RulerDefaultReplacesTheWorkingSetsOnlyOnOk) {
    AddSet("Mine");
    const QByteArray withMine = ReadAll(WorkingFile());
    // Ticking the default box shows the two default sets at once, but the working sets are
    // replaced only on OK; Cancel keeps the file with "Mine" byte for byte.
    dlg->DefaultValue_CB->click();
    EXPECT_EQ(dlg->ScaleFile_CB->count(), 2);
    dlg->CancelBtn->click();
    EXPECT_EQ(ReadAll(WorkingFile()), withMine);
    EXPECT_EQ(MainForm->ScaleSets.SetCount(), 3);
    EXPECT_EQ(MainForm->Measure().scale.ScaleNumber, 1);  // its first set applied again

    // Reopened because Cancel hid it; this time OK writes the two default sets and unticks the
    // box.
    dlg->show();
    dlg->DefaultValue_CB->click();
    dlg->OKBtn->click();
    ScaleList onDisk;
    ASSERT_TRUE(ReadScaleFile(WorkingFile(), onDisk));
    EXPECT_EQ(onDisk.SetCount(), 2);
    EXPECT_FALSE(dlg->DefaultValue_CB->isChecked());
}

TEST_F(RulerDialogs, CalibrationFillsTheSpanControlsOnly) {
    const int h = MainForm->Measure().scale.HorizontalLength;
    // RunCalibration is replaced, so the spans come straight from the lambda. Returned spans fill
    // the spin boxes and enable Save without touching the active set, and an empty optional leaves
    // the controls as they were.
    dlg->RunCalibration = [](const RulerForm&) { return std::optional<Spans>(Spans{320, 240}); };
    dlg->FormShow();
    ASSERT_TRUE(dlg->SemiAutomaticBtn->isEnabled());
    dlg->SemiAutomaticBtn->click();
    EXPECT_EQ(dlg->hCSpinEdit->value(), 320);
    // The vertical 240 hundredths read "2.40 mm".
    EXPECT_EQ(dlg->vLabel_mm->text(), "2.40 mm");
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, h);
    EXPECT_TRUE(dlg->SaveBtn->isEnabled());
    dlg->RunCalibration = [](const RulerForm&) { return std::optional<Spans>(); };  // closed without a line
    dlg->SemiAutomaticBtn->click();
    EXPECT_EQ(dlg->hCSpinEdit->value(), 320);
}

// Once while the program runs: not on every activation, nor on every opening.
TEST_F(RulerDialogs, AnUnknownMonitorWidthIsAskedForOnce) {
    dlg->hide();
    // With both widths zero, the width is unknown. The attention message appears once across
    // several rounds of showing, event processing and activation, and the answer queued for the
    // reopening is never used.
    MainForm->Measure().scale.DetectedWidthCM = 0;
    MainForm->Measure().scale.MonitorWidthCM = 0;
    MainForm->Answers.Messages.Queue(kMsgOk);
    dlg->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    dlg->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Icon, kIconAttention);
    dlg->hide();
    MainForm->Answers.Messages.Queue(kMsgOk);
    dlg->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
}

// A calibration's full precision goes into the set with its hundredths; a
// horizontal span typed afterwards replaces it, and a vertical span typed by
// hand is remembered as typed.
TEST_F(RulerDialogs, ACalibrationIsSavedAtFullPrecisionAndTypedSpansAreMarked) {
    dlg->RunCalibration = [](const RulerForm&) {
        // Spans of 29 by 22, with 500 / 0.23 ≈ 2173.9 pixels per mm, measured on a 640×480
        // picture.
        return std::optional<Spans>(Spans{29, 22, 500 / 0.23, QSize(640, 480)});
    };
    dlg->FormShow();
    dlg->SemiAutomaticBtn->click();
    dlg->SaveBtn->click();
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, 29);
    // HorizontalMM comes from the full precision, 640 × 0.23 / 500 = 0.2944 mm, not from the 29
    // hundredths shown.
    EXPECT_NEAR(MainForm->Measure().scale.HorizontalMM, 640 * 0.23 / 500, 1e-12);
    EXPECT_FALSE(MainForm->Measure().scale.VerticalTyped);
    ScaleList onDisk;
    ASSERT_TRUE(ReadScaleFile(WorkingFile(), onDisk));
    RulerScaleControl read;
    ASSERT_TRUE(onDisk.Apply(MainForm->Measure().scale.ScaleNumber - 1, read));
    EXPECT_DOUBLE_EQ(read.PixelsPerMM, 500 / 0.23);

    dlg->vCSpinEdit->setValue(30);  // typed: kept on every format
    dlg->SaveBtn->click();
    EXPECT_TRUE(MainForm->Measure().scale.VerticalTyped);
    EXPECT_DOUBLE_EQ(MainForm->Measure().scale.VerticalMM, 0.30);
    EXPECT_GT(MainForm->Measure().scale.PixelsPerMM, 0);  // the horizontal span is still the calibration's
    // Typing a horizontal span discards the calibration: PixelsPerMM drops to 0, and 30 hundredths
    // give 0.30 mm.
    dlg->hCSpinEdit->setValue(30);
    dlg->SaveBtn->click();
    EXPECT_EQ(MainForm->Measure().scale.PixelsPerMM, 0);
    EXPECT_DOUBLE_EQ(MainForm->Measure().scale.HorizontalMM, 0.30);
}

TEST_F(RulerDialogs, MonitorWidthByHandInEitherUnit) {
    // Manual mode enables the width spin box, which holds hundredths: 4750 shows as "47.50 cm".
    dlg->ManualAdjust_RB->click();
    EXPECT_TRUE(dlg->mdh_CSE->isEnabled());
    EXPECT_FALSE(dlg->AutoDetect_RB->isChecked());
    dlg->mdh_CSE->setValue(4750);
    EXPECT_EQ(dlg->mmdh_Label->text(), "47.50 cm");
    dlg->Unit_CB->setCurrentIndex(1);
    dlg->Unit_CBChange();
    // In inches, 47.50 / 2.54 = 18.70, and the 52 cm detected width set in SetUp shows as 52 /
    // 2.54 = 20.47.
    EXPECT_EQ(dlg->mmdh_Label->text(), "18.70 in.");
    EXPECT_EQ(dlg->amdh_Label->text(), "20.47 in.");
    EXPECT_EQ(dlg->mdh_CSE->value(), 1871);
    dlg->OKBtn->click();
    EXPECT_EQ(MainForm->Measure().scale.MonitorWidthMode, 1);
    EXPECT_EQ(MainForm->Measure().scale.MonitorWidthUnit, 1);
    // The stored width stays in centimetres, 47.5, while mode and unit keep the choices made in
    // the controls.
    EXPECT_NEAR(MainForm->Measure().scale.MonitorWidthCM, 47.5, 1e-9);
}

// A plain test without the fixture, so it creates and destroys the windows itself and resets the
// measure context to defaults before opening the dialog.
TEST(MeasureInfoDialog, PrecisionSampleAndOkOrCancel) {
    TestProfile profile;
    CreateTestWindows();
    MainForm->Measure() = MeasureContext{};
    TShowMeasureInfoDlg* dlg = MainForm->ShowMeasureInfoDlg;
    dlg->show();
    dlg->Percision_CSpinEdit->setValue(9);
    EXPECT_EQ(dlg->PrecisionStr_ST->text(), "0.000000001mm");
    // Clicking DisplayUnit_CB removes the "mm" suffix from the precision sample.
    dlg->DisplayUnit_CB->click();
    EXPECT_EQ(dlg->PrecisionStr_ST->text(), "0.000000001");
    dlg->LineInfo_GB->Item(0)->click();
    dlg->CancelBtn->click();
    // Cancel keeps the stored 3 decimals and line info 1 and resets the controls to them, as the
    // 0.001mm sample shows.
    EXPECT_EQ(MainForm->Measure().info.Decimals, 3);
    EXPECT_EQ(MainForm->Measure().info.LineInfo, 1);
    EXPECT_EQ(dlg->PrecisionStr_ST->text(), "0.001mm");  // controls back to the settings

    dlg->show();
    dlg->Percision_CSpinEdit->setValue(2);
    dlg->CircleEllipseInfo_GB->Item(4)->click();
    MainForm->Answers.Colors.Queue(0xFFFFFFu);
    dlg->ChoiceColor_Btn->click();
    // OK stores the decimals, the circle option and the picked colour together.
    dlg->OKBtn->click();
    EXPECT_EQ(MainForm->Measure().info.Decimals, 2);
    EXPECT_EQ(MainForm->Measure().info.CircleInfo, 4);
    EXPECT_EQ(MainForm->Measure().info.TextColor, kWhiteStored);
    DestroyTestWindows();
}
