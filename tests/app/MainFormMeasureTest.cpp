// Measurement in the main window: the scale sets loaded at start-up, the
// shape-style menu, and the rulers the Draw mode lays over the live picture.
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "AppWindows.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MeasureRecords.h"
#include "MessageBox.h"
#include "RulerPainter.h"
#include "ScaleMath.h"
#include "RulerDialogs.h"
#include "ScaleFile.h"
#include "ShapeStyles.h"
#include "TestProfile.h"
#include "UserFolders.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;

namespace {

constexpr QRgb kRulerRed = 0xFF0000;  // set 0 draws in 255 (0x00BBGGRR red)

int Count(const QImage& image, const QRect& area, QRgb rgb) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == rgb;
    return n;
}

bool Red(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == kRulerRed; }

// The main window with the camera connected and shown.
class MainFormMeasure : public test::MainFormFixture {
protected:
    MainFormMeasure() : MainFormFixture(Camera::Plugged) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        ShowConnected();
        ASSERT_TRUE(MainForm->State.CameraConnected);
    }
    static void Mode(const char* button) {
        MainForm->ToolButton(button)->click();
        Refresh();
    }
    static void Choose(const char* style) {
        MainForm->MenuItem(style)->trigger();
        Refresh();
    }
    static const QImage& Overlay() { return MainForm->VideoCameraDS1->VideoWindow->OverlayBitmap(); }
    static Qt::CursorShape Cursor() { return MainForm->VideoCameraDS1->VideoWindow->cursor().shape(); }
};

}  // namespace

TEST_F(MainFormMeasure, AStyleInTheDrawModeLaysTheRulersOfTheFirstSetOverTheLivePicture) {
    Mode("ChangeModeTB_Draw");
    ASSERT_TRUE(BarShown("DrawRuler_ToolBar"));
    EXPECT_TRUE(Overlay().isNull());  // no style yet: nothing to measure with
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);

    MainForm->Measure().scale.ScreenMMPerPixel = 0.25;  // a monitor whose width is known
    Choose("ST_Line");
    const QImage overlay = Overlay();
    // The 400 x 300 window is narrower than the 640 x 480 picture: the rulers
    // are drawn at the window's size, 1.28 mm over 400 pixels.
    ASSERT_EQ(overlay.size(), QSize(400, 300));
    EXPECT_TRUE(Red(overlay, 200, 0));   // the horizontal ruler's line at the top
    EXPECT_TRUE(Red(overlay, 0, 150));   // the vertical ruler's line at the left
    EXPECT_TRUE(Red(overlay, 312, 35));  // major tick at 1 mm (312.5 pixels), 40 long
    EXPECT_TRUE(Red(overlay, 156, 15));  // half tick at 0.5 mm, 20 long
    EXPECT_FALSE(Red(overlay, 156, 25));
    EXPECT_TRUE(Red(overlay, 31, 5));  // tenth tick at 0.1 mm, 10 long
    EXPECT_FALSE(Red(overlay, 31, 15));
    // "H=..." sits under the top ruler at the right, "V=..." at the bottom.
    EXPECT_GT(Count(overlay, QRect(300, 45, 100, 20), kRulerRed), 30);
    EXPECT_GT(Count(overlay, QRect(40, 280, 100, 20), kRulerRed), 30);
    // The magnification: yellow on black in the top right corner.
    EXPECT_GT(Count(overlay, QRect(340, 0, 60, 22), 0x000000), 30);
    EXPECT_GT(Count(overlay, QRect(340, 0, 60, 22), 0xFFFF00), 10);

    // Exactly the rulers of the active set, labels and magnification included.
    QImage expected = NewLayer(QSize(400, 300));
    bool drawn = false;
    const QString magnification = DrawScale(expected, RulerSpecOf(MainForm->Measure().scale),
                                            MagnificationOf(MainForm->Measure().scale, false, 400), false, drawn);
    EXPECT_EQ(overlay, expected);
    EXPECT_TRUE(MainForm->Measure().draw.RulerDrawn);
    EXPECT_TRUE(MainForm->MenuItem("Mag_Show")->isVisible());
    EXPECT_EQ(MainForm->MenuItem("Mag_Show")->text(), magnification);
    EXPECT_EQ(Cursor(), Qt::CrossCursor);
}

// Without the monitor's width the magnification is not known: the menu bar
// shows no placeholder for it. While measuring it names the active set, and
// the format a calibration was made at when the picture has another.
TEST_F(MainFormMeasure, TheMenuBarNamesTheActiveSetAndNoUnknownMagnification) {
    MainForm->Measure().scale.ScreenMMPerPixel = 0;
    EXPECT_FALSE(MainForm->MenuItem("Scale_Show")->isVisible());
    Mode("ChangeModeTB_Draw");
    Choose("ST_Line");
    EXPECT_FALSE(MainForm->MenuItem("Mag_Show")->isVisible());
    EXPECT_TRUE(MainForm->MenuItem("Mag_Show")->text().isEmpty());
    QAction* scale = MainForm->MenuItem("Scale_Show");
    EXPECT_TRUE(scale->isVisible());
    EXPECT_EQ(scale->text(), "Default H Magnification");
    SetCalibration(MainForm->Measure().scale, 500, QSize(320, 240));
    MainForm->RequestActionUpdate();
    Refresh();
    EXPECT_EQ(scale->text(), "Default H Magnification (calibrated at 320 x 240)");
    // The note about the format follows the interface's language.
    MainForm->MenuItem("Lang_German")->trigger();
    MainForm->RequestActionUpdate();
    Refresh();
    EXPECT_TRUE(scale->text().endsWith(" (kalibriert bei 320 x 240)")) << scale->text().toStdString();
    MainForm->MenuItem("Lang_English")->trigger();
    Mode("ChangeModeTB_Cross");
    EXPECT_FALSE(scale->isVisible());
}

TEST_F(MainFormMeasure, EveryStyleSetsItsShapeTypePictureAndCursor) {
    Mode("ChangeModeTB_Draw");
    const struct {
        const char* item;
        int type;
    } styles[] = {{"ST_Line", 1},         {"ST_2PointsCircle", 2}, {"ST_3PointsCircle", 8}, {"ST_Ellipse", 3},
                  {"ST_Square", 4},       {"ST_Rectangle", 5},     {"ST_3PointsAngle", 6},  {"ST_3PointsFillet", 9},
                  {"ST_4PointsAngle", 7}, {"ST_None", 0}};
    const QList<QAction*> menu = MainForm->TntPM_DrawStyle->actions();
    ASSERT_EQ(menu.size(), 10);
    QToolButton* button = MainForm->ToolButton("DrawRulerTB_DrawStyle");
    for (const auto& s : styles) {
        SCOPED_TRACE(s.item);
        QAction* item = MainForm->MenuItem(s.item);
        const int index = int(menu.indexOf(item));
        ASSERT_GE(index, 0);
        MainForm->Measure().clickCount = 1;
        item->trigger();
        EXPECT_EQ(MainForm->Measure().draw.ShapeType, s.type);
        EXPECT_EQ(MainForm->Measure().draw.MenuIndex, index);
        EXPECT_EQ(MainForm->Measure().draw.NoStyle, s.type == 0);
        EXPECT_EQ(MainForm->Measure().clickCount, 0);
        EXPECT_EQ(button->icon().cacheKey(), MainForm->DrawRulerImages.value(index + 11).cacheKey());
        EXPECT_EQ(Cursor(), s.type == 0 ? Qt::ArrowCursor : Qt::CrossCursor);
    }
    EXPECT_EQ(MainForm->DrawRulerImages.size(), 21);
}

TEST_F(MainFormMeasure, NoneClearsTheMeasurementAndOtherModesClearTheRulers) {
    Mode("ChangeModeTB_Draw");
    Choose("ST_Rectangle");
    ASSERT_FALSE(Overlay().isNull());
    MainForm->Measure().draw.X1 = 10;
    MainForm->Measure().draw.Y2 = 20;
    MainForm->Measure().clickCount = 1;

    Choose("ST_None");
    EXPECT_TRUE(MainForm->Measure().draw.NoStyle);
    EXPECT_EQ(MainForm->Measure().draw.X1, 0);
    EXPECT_EQ(MainForm->Measure().draw.Y2, 0);
    EXPECT_EQ(MainForm->Measure().clickCount, 0);
    EXPECT_TRUE(Red(Overlay(), 200, 0));  // a cleared measurement keeps its rulers
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);

    Choose("ST_Ellipse");
    Mode("ChangeModeTB_Compare");
    EXPECT_TRUE(Overlay().isNull());
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
    EXPECT_FALSE(MainForm->MenuItem("Mag_Show")->isVisible());

    // Back in the Draw mode the chosen style goes on over fresh rulers.
    Mode("ChangeModeTB_Draw");
    EXPECT_EQ(MainForm->Measure().draw.ShapeType, kShapeEllipse);
    EXPECT_TRUE(Red(Overlay(), 200, 0));
    EXPECT_EQ(Cursor(), Qt::CrossCursor);

    // Disconnecting clears the measurement, which draws the rulers once more;
    // a new connection still starts without marks.
    Mode("ChangeModeTB_Compare");
    MainForm->Connect_BtnClick();
    MainForm->Connect_BtnClick();
    Refresh();
    ASSERT_TRUE(MainForm->State.CameraConnected);
    EXPECT_TRUE(Overlay().isNull());
}

TEST_F(MainFormMeasure, ARestartedPictureOfANewSizeRedrawsTheRulersOnlyInTheDrawMode) {
    const struct {
        const char* mode;
        bool rulers;
    } cases[] = {{"ChangeModeTB_Draw", true}, {"ChangeModeTB_Compare", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        TVideoCameraDS* camera = MainForm->VideoCameraDS1;
        camera->VMRBitmap_Clear();
        ASSERT_TRUE(camera->StopGraph());
        MainForm->Measure().ScaleRedrawPending = true;
        ASSERT_TRUE(camera->StartGraph());
        EXPECT_EQ(!Overlay().isNull(), c.rulers);
        EXPECT_FALSE(MainForm->Measure().ScaleRedrawPending);
    }
}

TEST_F(MainFormMeasure, StyleCaptionsComeFromTheLanguageFile) {
    for (const char* language : {"Lang_English", "Lang_German"}) {
        MainForm->MenuItem(language)->trigger();
        for (const ShapeStyle& style : kShapeStyles) {
            const QString caption = MainForm->MenuItem(style.ItemName)->text();
            EXPECT_FALSE(caption.isEmpty()) << language << " " << style.ItemName;
            EXPECT_EQ(caption, CurrentLanguage().Text(QLatin1String(style.ItemName) + "->Caption"))
                << language << " " << style.ItemName;
        }
    }
}

// Start-up, with files prepared before the windows are created.
namespace {
class MainFormScaleStart : public test::MainFormFixture {
protected:
    void SetUp() override {}
    void TearDown() override {
        MainFormFixture::TearDown();
        SetProgramFolder({});
    }
    // Creates the windows and lets the start-up's messages come; answers one
    // message, so an unexpected one shows in the log rather than waiting.
    void Start() {
        MainFormFixture::SetUp();
        MainForm->Answers.Messages.Queue(kMsgOk);
        QCoreApplication::processEvents();
    }
    QString WorkingFile() const { return profile.DataFolder() + "DATA/ScaleData_Temp.txt"; }
    static QByteArray Set(const char* name, int h, int v) {
        return QByteArray(name) + "\n1\n" + QByteArray::number(h) + "\n" + QByteArray::number(v) +
               "\n1\n1\n0\n0\n255\n0\n0\n0\n1\n0\n";
    }
    void WriteFile(const QString& path, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A program folder like the build's, with the given default scale file.
    void ProgramFolderWithDefaults(const QByteArray& defaults) {
        const QString source = QCoreApplication::applicationDirPath();
        for (const char* folder : {"/Bitmap", "/Lang"}) {
            QDirIterator it(source + folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString target = program.path() + file.mid(source.size());
                QDir().mkpath(QFileInfo(target).path());
                QFile::copy(file, target);
            }
        }
        WriteFile(program.path() + "/Sys/DefScaleData.ini", defaults);
        SetProgramFolder(program.path());
    }
    QTemporaryDir program;
};
}  // namespace

TEST_F(MainFormScaleStart, TheFirstSetIsActiveAndTheWorkingFileMade) {
    Start();
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
    EXPECT_EQ(MainForm->Measure().scale.ScaleName, "Default H Magnification");
    EXPECT_EQ(MainForm->Measure().scale.ScaleNumber, 1);
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, 128);
    EXPECT_EQ(MainForm->Measure().scale.VerticalLength, 96);
    EXPECT_DOUBLE_EQ(MainForm->Measure().scale.HorizontalMM, 1.28);
    EXPECT_TRUE(MainForm->Measure().scale.ShowMagnification);
    QFile shipped(QCoreApplication::applicationDirPath() + "/Sys/DefScaleData.ini");
    QFile working(WorkingFile());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    ASSERT_TRUE(working.open(QIODevice::ReadOnly));
    EXPECT_EQ(working.readAll(), shipped.readAll());
    EXPECT_EQ(MainForm->ScaleSets.SetCount(), 2);
}

// The set chosen in the ruler settings (also when they are cancelled) and the
// label settings are there again after a restart.
TEST_F(MainFormScaleStart, TheChosenSetAndTheLabelSettingsAreRemembered) {
    WriteFile(WorkingFile(), Set("Default H Magnification", 128, 96) + Set("Low", 640, 480) + Set("Mine", 300, 200));
    Start();
    EXPECT_EQ(MainForm->Measure().scale.ScaleName, "Default H Magnification");
    QTimer::singleShot(0, [] {
        MainForm->SetRulerDlg->ScaleFile_CB->setCurrentIndex(2);  // as the user picks it
        emit MainForm->SetRulerDlg->ScaleFile_CB->activated(2);
        MainForm->SetRulerDlg->CancelBtn->click();
    });
    MainForm->DrawRulerTB_SetScaleClick();
    EXPECT_EQ(MainForm->Measure().scale.ScaleName, "Mine");
    MainForm->Measure().info.Decimals = 5;
    MainForm->Measure().info.CircleInfo = 4;
    MainForm->MeasureInfoChanged();
    TearDown();  // the next window starts with label settings of its own
    Start();
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
    EXPECT_EQ(MainForm->Measure().scale.ScaleName, "Mine");
    EXPECT_EQ(MainForm->Measure().scale.ScaleNumber, 3);
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, 300);
    EXPECT_EQ(MainForm->Measure().info.Decimals, 5);
    EXPECT_EQ(MainForm->Measure().info.CircleInfo, 4);
}

TEST_F(MainFormScaleStart, TheUsersWorkingFileIsKept) {
    WriteFile(WorkingFile(), Set("Default H Magnification", 500, 400) + Set("Mine", 300, 200));
    Start();
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, 500);
    EXPECT_EQ(MainForm->Measure().scale.VerticalLength, 400);
    EXPECT_EQ(MainForm->ScaleSets.Names(), QStringList({"Default H Magnification", "Mine"}));
}

TEST_F(MainFormScaleStart, FileErrorsAreShownNamingTheFile) {
    const struct {
        const char* name;
        QByteArray defaults;
        bool dataFolderIsAFile;  // the working file cannot be written
        const char* named;
    } cases[] = {
        {"default file of another program", "Something else\n1\n2\n", false, "DefScaleData.ini"},
        {"working file unwritable", Set("Default H Magnification", 128, 96), true, "ScaleData_Temp.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(profile.DataFolder()).removeRecursively();
        ProgramFolderWithDefaults(c.defaults);
        if (c.dataFolderIsAFile) WriteFile(profile.DataFolder() + "DATA", "not a folder");
        Start();
        ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
        const auto& shown = MainForm->Answers.MessagesShown[0];
        EXPECT_TRUE(shown.Text.contains(c.named)) << shown.Text.toStdString();
        EXPECT_EQ(shown.Icon, kIconError);
        // The program goes on with the built-in first set.
        EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, 128);
        EXPECT_EQ(MainForm->Measure().scale.VerticalLength, 96);
        TearDown();
    }
}
