// Measurement records on the simulated camera's real pipeline: the results
// table follows the shapes drawn, undone, redone and cleared and exports a
// CSV a reader takes back; a snapshot records the set in use (read by other
// tools) and shows a scale bar as long as the micrometer's marks say; a
// loaded picture that recorded its own scale is measured with it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QAction>
#include <QJsonArray>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "ComponentMouse.h"
#include "FileDialogs.h"
#include "Globalvar.h"
#include "IndependentReader.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "MessageBox.h"
#include "MicrometerMarks.h"
#include "PictureFiles.h"
#include "ResultsWindow.h"
#include "ScaleBar.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"
#include "WaitFor.h"

using namespace mivo;
using namespace mivo::test;
using test::WaitFor;

namespace {

class MainFormResults : public test::MainFormFixture {
protected:
    MainFormResults() : MainFormFixture(Camera::Plugged) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        ShowConnected();
        ASSERT_TRUE(MainForm->State.CameraConnected);
        ASSERT_TRUE(WaitFor([] { return !Camera()->GetStreamImage().isNull(); }));
        Click("ChangeModeTB_Draw");
        MainForm->Measure().hideRuler = true;
    }
    static TVideoCameraDS* Camera() { return MainForm->VideoCameraDS1; }
    static void Click(const char* button) {
        MainForm->ToolButton(button)->click();
        Refresh();
    }
    static void Choose(const char* item) {
        MainForm->MenuItem(item)->trigger();
        Refresh();
    }
    // A line between two picture points of the 640 x 480 picture shown in
    // the 400 x 300 component.
    static void Line(double x1, double y1, double x2, double y2) {
        auto window = [](double px, double py) { return QPointF(px / 1.6 - 0.5, py / 1.6 - 0.5); };
        test::DragMouse(Camera(), window(x1, y1), window(x2, y2));
        Refresh();
    }
    static QTableWidget* Grid() { return MainForm->ResultsWindow->ResultsGrid; }
    static double Cell(int row, int column) { return Grid()->item(row, column)->text().toDouble(); }
};

// The longest run of near-white pixels in a row (a compressed picture's
// white is not exact).
int WhiteRunFrom(const QImage& picture, int row, int x) {
    int run = 0;
    while (x + run < picture.width() && qGray(picture.pixel(x + run, row)) > 235) ++run;
    return run;
}

}  // namespace

TEST_F(MainFormResults, TheTableFollowsTheShapesAndExportsThemAsCsv) {
    Click("DrawRulerTB_Overlap");
    ASSERT_TRUE(Camera()->OverlapMode);
    Choose("ST_Line");
    Choose("MeasureResults");
    ASSERT_TRUE(MainForm->ResultsWindow->isVisible());
    // Five lines of 50, 100, ... 250 picture pixels: 0.1 to 0.5 mm.
    for (int i = 1; i <= 5; ++i) Line(100, 40.5 + 60 * i, 100 + 50 * i, 40.5 + 60 * i);
    ASSERT_EQ(Grid()->rowCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Cell(i, kColLength), 0.1 * (i + 1), 0.002) << i;
    EXPECT_EQ(Grid()->item(0, kColScaleName)->text(), MainForm->Measure().scale.ScaleName);
    EXPECT_TRUE(Grid()->item(0, kColPicture)->text().startsWith(QStringLiteral("live ")));

    Click("DrawRulerTB_Undo");
    Click("DrawRulerTB_Undo");
    EXPECT_EQ(Grid()->rowCount(), 3);
    Click("DrawRulerTB_Redo");
    EXPECT_EQ(Grid()->rowCount(), 4);
    Click("DrawRulerTB_Redo");
    ASSERT_EQ(Grid()->rowCount(), 5);

    // Selecting a row marks its shape on the layer in magenta.
    Grid()->selectRow(2);
    Refresh();
    EXPECT_EQ(Camera()->HighlightedShape, 2);
    const QImage layer = Camera()->VideoWindow->OverlayBitmap();
    bool marked = false;
    for (int x = 0; x < layer.width() && !marked; ++x)
        marked = (layer.pixel(x, int((40.5 + 180) / 1.6)) & 0xFFFFFF) == 0xFF00FF;
    EXPECT_TRUE(marked);

    QTemporaryDir dir;
    const QString csv = dir.filePath("results.csv");
    MainForm->Answers.Files.Queue({csv, 0});
    MainForm->ResultsWindow->ExportBtn->click();
    const QJsonArray rows = test::ReadCsvWithPython(csv);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].toArray()[kColLength].toString(), QStringLiteral("Length (mm)"));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(rows[i].toArray()[kColShape].toString(), QStringLiteral("Line"));
        EXPECT_NEAR(rows[i].toArray()[kColLength].toString().toDouble(), 0.1 * i, 0.002);
    }

    Click("DrawRulerTB_ClearFrame");
    EXPECT_EQ(Grid()->rowCount(), 0);
}

TEST_F(MainFormResults, ASnapshotRecordsTheSetInUseAndCarriesAScaleBarTrueToTheMarks) {
    MainForm->MenuItem(QStringLiteral("ScaleBarItem"))->setChecked(true);
    Refresh();
    ASSERT_TRUE(MainForm->Measure().scaleBar);
    MainForm->CaptureImage_BtnClick();
    Refresh();
    const QImage snapshot = MainForm->MainPicture();
    ASSERT_EQ(snapshot.size(), QSize(640, 480));

    QTemporaryDir dir;
    const QString jpg = dir.filePath("snap.jpg");
    const QString bmp = dir.filePath("snap.bmp");
    MainForm->Answers.Files.Queue({jpg, 2});
    MainForm->Save_ImageFile(MainForm->MainPicture());
    MainForm->Answers.Files.Queue({bmp, 1});
    MainForm->Save_ImageFile(MainForm->MainPicture());
    // The default set spans 1.28 mm over 640 pixels: 5000 dots per cm.
    const QJsonObject read = test::ReadWithOtherTools(jpg);
    ASSERT_EQ(read[QStringLiteral("jfif_unit")].toInt(), 2);
    EXPECT_EQ(read[QStringLiteral("jfif_density")].toArray()[0].toInt(), 5000);
    EXPECT_EQ(read[QStringLiteral("jfif_density")].toArray()[1].toInt(), 5000);
    EXPECT_NEAR(read[QStringLiteral("PixelsPerMMX")].toDouble(), 500, 1e-9);
    EXPECT_EQ(read[QStringLiteral("ScaleName")].toString(), MainForm->Measure().scale.ScaleName);
    EXPECT_EQ(test::ReadWithOtherTools(bmp)[QStringLiteral("PixelsPerMeterX")].toInt(), 500000);

    // The bar is 200 µm: as long as 20 of the micrometer's 10 µm divisions.
    QImage saved;
    ASSERT_TRUE(LoadBmpFile(bmp, &saved, nullptr));
    const ScaleBarChoice bar = ChooseScaleBar(0.002, 640, LengthUnit::Micrometre);
    const QRect r = ScaleBarRect(bar, saved.size());
    EXPECT_EQ(WhiteRunFrom(saved, r.center().y(), r.left()), 100);
    const std::vector<double> marks = test::MarkCentres(saved, 480 / 2 - 4);
    ASSERT_GE(marks.size(), 21u);
    EXPECT_NEAR(marks[20] - marks[0], r.width(), 1.5);
}

TEST_F(MainFormResults, ALoadedPictureIsMeasuredWithTheScaleItsFileRecorded) {
    QImage grey(640, 480, QImage::Format_BGR888);
    grey.fill(qRgb(128, 128, 128));
    QTemporaryDir dir;
    const QString file = dir.filePath("own.jpg");
    // 250 pixels per mm: half the active set's 500.
    ASSERT_TRUE(SaveJpgFile(file, grey, 90, nullptr, {250, 250, QStringLiteral("Objective 4x")}));
    MainForm->Answers.Files.Queue({file, 2});
    Click("DrawRulerTB_LoadImage");
    ASSERT_TRUE(Camera()->Frozen);
    Choose("ST_Line");
    Choose("MeasureResults");
    Line(100, 240.5, 300, 240.5);
    ASSERT_EQ(Grid()->rowCount(), 1);
    EXPECT_NEAR(Cell(0, kColLength), 0.8, 0.004);  // 200 pixels at 250 per mm
    EXPECT_NEAR(MainForm->Measure().info.LineLength, 0.8, 0.004);
    EXPECT_EQ(Grid()->item(0, kColScaleName)->text(), QStringLiteral("Objective 4x"));
    EXPECT_EQ(Grid()->item(0, kColPicture)->text(), QStringLiteral("own.jpg"));
    EXPECT_TRUE(MainForm->MenuItem(QStringLiteral("Scale_Show"))->text().contains(QStringLiteral("scale from the picture")));

    // Let go, the live picture is measured with the active set again.
    Click("DrawRulerTB_LoadImage");
    ASSERT_FALSE(Camera()->Frozen);
    EXPECT_FALSE(MainForm->Measure().pictureScale.has_value());
    Line(100, 240.5, 300, 240.5);
    EXPECT_NEAR(MainForm->Measure().info.LineLength, 0.4, 0.004);
}
