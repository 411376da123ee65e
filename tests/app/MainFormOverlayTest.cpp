// The Cross and Compare tool bars driven through their buttons and bars, as
// the user drives them, on a connected simulated camera.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include "ColorDialogs.h"
#include "MainFormFixture.h"
#include "MessageBox.h"
#include "PictureFiles.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

using namespace mivo;
using namespace mivo::test;

namespace {

// Opaque white, which is the overlay's key colour in these tests; after conversion to RGB32 the
// key pixels read as this value.
constexpr QRgb kKey = 0xFFFFFFFFu;
// Opaque red and blue as RGB32 pixels read back, for comparing marks and the reference's colours.
constexpr QRgb kRedArgb = 0xFFFF0000u;
constexpr QRgb kBlueArgb = 0xFF0000FFu;

// Each test starts connected to the plugged simulated camera, in the window's start mode.
class MainFormOverlay : public test::MainFormFixture {
protected:
    MainFormOverlay() : MainFormFixture(Camera::Plugged) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        ShowConnected();
        ASSERT_TRUE(MainForm->State.CameraConnected);
    }
    static TVideoCameraDS* Camera() { return MainForm->VideoCameraDS1; }
    static QToolButton* Button(const char* name) { return MainForm->ToolButton(name); }
    // The cast presumes the named control is a scroll bar, as every name passed here is.
    static QScrollBar* Bar(const char* name) { return static_cast<QScrollBar*>(MainForm->ToolControls.value(name)); }
    static void Click(const char* name) {
        Button(name)->click();
        Refresh();
    }
    // Converting to RGB32 makes pixel() return opaque 0xFFRRGGBB values whatever format the
    // overlay is stored in.
    static QImage Overlay() { return Camera()->VideoWindow->OverlayBitmap().convertToFormat(QImage::Format_RGB32); }
    // The overlay's pixels that are not its key.
    static QRect Marked(const QImage& overlay, QRgb key) {
        QRect box;
        for (int y = 0; y < overlay.height(); ++y)
            for (int x = 0; x < overlay.width(); ++x)
                if (overlay.pixel(x, y) != key) box |= QRect(x, y, 1, 1);
        return box;
    }
    static bool Transparent() {
        const QImage o = Overlay();
        // OverlayKey() gives no alpha, so 0xFF000000 is added to match RGB32 pixels; a null
        // overlay also counts as transparent.
        return o.isNull() || Marked(o, Camera()->VideoWindow->OverlayKey() | 0xFF000000u).isEmpty();
    }
    // Pure blue with a pure red square in the middle.
    static QImage Reference(int w, int h) {
        QImage ref(w, h, QImage::Format_BGR888);
        ref.fill(QColor(0, 0, 255));
        QPainter(&ref).fillRect(QRect(w / 4, h / 4, w / 2, h / 2), QColor(255, 0, 0));
        return ref;
    }
    // Shows the picture in the main view and assigns it as the reference.
    void AssignWindowPicture(const QImage& picture) {
        ShowPicture(picture);
        Refresh();
        Click("CompareTB_AssignWindowsImage");
    }
    // The file the window's picture is written to when it is assigned as the reference.
    QString CoverTemp() const { return MainForm->Folders.CoverFolder + QStringLiteral("/CoverTemp.bmp"); }
};

}  // namespace

TEST_F(MainFormOverlay, MarksSwitchOnAtTheirSizesAndClearLeavesSizes) {
    Click("ChangeModeTB_Cross");
    ASSERT_TRUE(BarShown("Cross_ToolBar"));
    // The bars' ranges; the rectangle's needs 100, one more than the default.
    EXPECT_EQ(Bar("CrossTB_CrossSB")->maximum(), 200);
    EXPECT_EQ(Bar("CrossTB_AreaSB")->maximum(), 150);
    EXPECT_EQ(Bar("CrossTB_RectSB")->maximum(), 100);
    EXPECT_EQ(Bar("CrossTB_CircleSB")->maximum(), 300);
    EXPECT_TRUE(Transparent());

    Click("CrossTB_Cross");
    EXPECT_EQ(Bar("CrossTB_CrossSB")->value(), 12);
    EXPECT_TRUE(Bar("CrossTB_CrossSB")->isEnabled());
    const QSize panel = Camera()->size();
    const QPoint centre(panel.width() / 2, panel.height() / 2);
    EXPECT_EQ(Overlay().size(), panel);
    EXPECT_EQ(Marked(Overlay(), kKey).width(), 24);  // from cx - 12 to cx + 12, its end pixel not drawn
    EXPECT_EQ(Overlay().pixel(centre), kRedArgb);

    Bar("CrossTB_CrossSB")->setValue(40);
    EXPECT_EQ(MainForm->CrossSize, 40);
    // Length 40 on each side of the centre gives 80 marked pixels across.
    EXPECT_EQ(Marked(Overlay(), kKey).width(), 80);

    Click("CrossTB_Circle");
    EXPECT_EQ(Bar("CrossTB_CircleSB")->value(), 32);
    // The centre is red even with a circle added, since the cross is still drawn in the same
    // overlay.
    EXPECT_EQ(Overlay().pixel(centre), kRedArgb);  // both marks, in one bitmap

    Click("CrossTB_Clear");
    EXPECT_TRUE(Transparent());
    EXPECT_FALSE(Button("CrossTB_Cross")->isChecked());
    EXPECT_FALSE(Button("CrossTB_Circle")->isChecked());
    EXPECT_FALSE(Bar("CrossTB_CrossSB")->isEnabled());
    // Clearing switches the marks off, but the chosen size is kept for next time.
    EXPECT_EQ(MainForm->CrossSize, 40);

    // With every mark off a colour change leaves the overlay transparent.
    MainForm->Answers.Colors.Queue(0x00FF00);
    Click("CrossTB_LineColor");
    EXPECT_TRUE(Transparent());
}

// White chosen for the marks is stored one step lower, so the lines differ from the white key and
// are not cut out as transparent.
TEST_F(MainFormOverlay, WhiteMarksAreStoredAsNearWhiteAndShownAsWhite) {
    Click("ChangeModeTB_Cross");
    Click("CrossTB_Rect");
    MainForm->Answers.Colors.Queue(0xFFFFFF);
    Click("CrossTB_LineColor");
    EXPECT_EQ(Camera()->OverlayLineColor, 0xFFFFFEu);
    EXPECT_FALSE(Transparent());              // visible over the white key
    MainForm->Answers.Colors.Queue(std::nullopt);  // cancelled: nothing changes
    Click("CrossTB_LineColor");
    // The colour dialog is preset with the colour as chosen, not with the adjusted value stored.
    EXPECT_EQ(MainForm->Answers.LastColorPreset, 0xFFFFFFu);
    EXPECT_EQ(Camera()->OverlayLineColor, 0xFFFFFEu);
}

// The chosen marks outlive other modes: they are hidden while away and drawn again on return.
TEST_F(MainFormOverlay, MarksComeBackWhenCrossModeIsEnteredAgain) {
    Click("ChangeModeTB_Cross");
    Click("CrossTB_Area");
    Click("ChangeModeTB_VideoCtrl");
    Click("ChangeModeTB_Compare");
    EXPECT_TRUE(Transparent());
    Click("ChangeModeTB_Cross");
    EXPECT_FALSE(Transparent());
}

TEST_F(MainFormOverlay, AResizedCircleStaysRound) {
    Click("ChangeModeTB_Cross");
    Click("CrossTB_Circle");
    Bar("CrossTB_CircleSB")->setValue(200);
    const QRect before = Marked(Overlay(), kKey);
    EXPECT_LE(std::abs(before.width() - before.height()), 1);
    // Only the width is doubled, so a stretched bitmap would make the circle twice as wide as it
    // is tall.
    Camera()->resize(Camera()->width() * 2, Camera()->height());
    Refresh();
    const QImage after = Overlay();
    EXPECT_EQ(after.size(), Camera()->size());  // drawn afresh at the new size, not stretched
    const QRect box = Marked(after, kKey);
    EXPECT_LE(std::abs(box.width() - box.height()), 1);
    // The circle also moves to the new centre.
    EXPECT_NEAR(box.center().x(), Camera()->width() / 2, 1);
}

TEST_F(MainFormOverlay, WindowPictureHalfTransparentThenSplitWithTheRatioBar) {
    AssignWindowPicture(Reference(640, 480));
    ASSERT_TRUE(QFileInfo::exists(CoverTemp()));
    EXPECT_EQ(MainForm->ReferencePath, CoverTemp());
    EXPECT_TRUE(Button("CompareTB_AssignWindowsImage")->isChecked());
    EXPECT_TRUE(Button("CompareTB_Compare")->isChecked());
    // The transparency bar's 5 goes with an alpha of 0.5 for the overlay.
    EXPECT_EQ(Bar("CompareTB_TransparentSB")->value(), 5);
    EXPECT_TRUE(Bar("CompareTB_TransparentSB")->isEnabled());
    EXPECT_FALSE(Bar("CompareTB_SideRatioSB")->isEnabled());
    EXPECT_FLOAT_EQ(Camera()->OverlayAlpha, 0.5f);
    EXPECT_DOUBLE_EQ(Camera()->VideoWindow->OverlayOpacity(), 0.5);
    const QSize view = Camera()->size();
    const QPoint left(view.width() / 16, view.height() / 2), right(view.width() * 15 / 16, view.height() / 2);
    // Even half transparent, the overlay itself still holds the reference's blue.
    EXPECT_EQ(Overlay().pixel(left), kBlueArgb);

    Click("CompareTB_LeftRight");
    QScrollBar* ratio = Bar("CompareTB_SideRatioSB");
    EXPECT_EQ(ratio->minimum(), 0);
    // The ratio bar spans the reference's 640-pixel width and starts halfway, at 320; top-bottom
    // uses the 480-pixel height, so 240.
    EXPECT_EQ(ratio->maximum(), 640);
    EXPECT_EQ(ratio->value(), 320);
    EXPECT_TRUE(ratio->isEnabled());
    EXPECT_FALSE(Button("CompareTB_Compare")->isChecked());
    // Split layouts draw the overlay opaque, with the key showing the live video.
    EXPECT_DOUBLE_EQ(Camera()->VideoWindow->OverlayOpacity(), 1.0);
    EXPECT_EQ(Overlay().pixel(left), kKey);  // live video on the left
    EXPECT_EQ(Overlay().pixel(right), kBlueArgb);

    // 640 gives the whole width to the live side, and 0 gives the whole width to the reference.
    ratio->setValue(640);
    EXPECT_TRUE(Transparent());  // all live
    ratio->setValue(0);
    EXPECT_EQ(Overlay().pixel(left), kBlueArgb);

    // Right-left swaps the sides: the reference now sits on the left.
    Click("CompareTB_RightLeft");
    EXPECT_EQ(Overlay().pixel(left), kBlueArgb);
    EXPECT_EQ(Overlay().pixel(right), kKey);

    Click("CompareTB_TopBottom");
    EXPECT_EQ(ratio->maximum(), 480);
    EXPECT_EQ(ratio->value(), 240);

    Click("CompareTB_CombineNone");
    // Choosing CombineNone sets SnapshotFromRenderer to 1, and clearing the comparison sets it
    // back to 0.
    EXPECT_EQ(MainForm->SnapshotFromRenderer, 1);
}

// A second press on the assign button drops every layout and disables both bars, while the
// reference stays assigned.
TEST_F(MainFormOverlay, PressingThePressedAssignButtonClearsTheComparison) {
    AssignWindowPicture(Reference(64, 48));
    Click("CompareTB_LeftRight");
    Click("CompareTB_CombineNone");
    Click("CompareTB_AssignWindowsImage");
    EXPECT_FALSE(Button("CompareTB_AssignWindowsImage")->isChecked());
    EXPECT_TRUE(Transparent());
    for (const char* b : {"CompareTB_Compare", "CompareTB_LeftRight", "CompareTB_RightLeft", "CompareTB_TopBottom",
                          "CompareTB_BottomTop"})
        EXPECT_FALSE(Button(b)->isChecked()) << b;
    EXPECT_FALSE(Bar("CompareTB_TransparentSB")->isEnabled());
    EXPECT_FALSE(Bar("CompareTB_SideRatioSB")->isEnabled());
    EXPECT_FALSE(Button("CompareTB_CombineNone")->isChecked());
    EXPECT_EQ(MainForm->SnapshotFromRenderer, 0);
    // Still assigned: a layout button brings the last reference back.
    Click("CompareTB_Compare");
    EXPECT_TRUE(Button("CompareTB_AssignWindowsImage")->isChecked());
    EXPECT_FALSE(Transparent());
}

// A JPEG reference of 320 x 240, picked through the queued file answer.
TEST_F(MainFormOverlay, FileReferenceKnockoutColourAndModeReentry) {
    const QString file = profile.Path() + QStringLiteral("/ref.JPG");
    ASSERT_TRUE(SaveJpgFile(file, Reference(320, 240), 95, nullptr));
    MainForm->Answers.Files.Queue({file, 2});
    Click("CompareTB_AssignFile");
    EXPECT_EQ(MainForm->ReferencePath, file);
    EXPECT_TRUE(Button("CompareTB_AssignFile")->isChecked());
    EXPECT_TRUE(Button("CompareTB_Compare")->isChecked());
    // The reference's width comes from the file, 320.
    EXPECT_EQ(Camera()->ReferenceWidth, 320);

    // The knockout dialog starts white and then keeps its own last colour.
    MainForm->Answers.Colors.Queue(0x123456);
    Click("CompareTB_knockoutColor");
    EXPECT_EQ(MainForm->Answers.LastColorPreset, 0xFFFFFFu);
    EXPECT_EQ(Camera()->KnockoutColor, 0x123456u);
    // The key is stored with its bytes swapped: 0x123456 becomes 0x563412.
    EXPECT_EQ(Camera()->VideoWindow->OverlayKey() & 0xFFFFFF, 0x563412u);
    MainForm->Answers.Colors.Queue(std::nullopt);
    Click("CompareTB_knockoutColor");
    // The cancelled second dialog opened with the colour chosen last, 0x123456.
    EXPECT_EQ(MainForm->Answers.LastColorPreset, 0x123456u);

    // Leaving compare mode releases the assign button; coming back shows
    // the layout that was down, with its reference.
    Click("CompareTB_BottomTop");
    Click("ChangeModeTB_Cross");
    EXPECT_FALSE(Button("CompareTB_AssignFile")->isChecked());
    EXPECT_TRUE(Transparent());
    Click("ChangeModeTB_Compare");
    EXPECT_TRUE(Button("CompareTB_AssignFile")->isChecked());
    EXPECT_EQ(MainForm->CompareLayout, 4);
    EXPECT_FALSE(Transparent());
}

// A file that cannot be the reference: the error names it, the file button
// goes up and the reference in use stays.
struct BadFile {
    const char* name;
    QByteArray content;  // empty: no file
};
// Runs the same test once for each BadFile in the table below.
class MainFormBadReference : public MainFormOverlay, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MainFormBadReference, ReportedButtonReleasedOldReferenceKept) {
    AssignWindowPicture(Reference(64, 48));
    const QString old = MainForm->ReferencePath;
    const QString bad = profile.Path() + QLatin1Char('/') + QLatin1String(GetParam().name);
    // Empty content writes nothing, so that case tests a file that is not there.
    if (!GetParam().content.isEmpty()) {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().content);
    }
    MainForm->Answers.Files.Queue({bad, 1});
    MainForm->Answers.Messages.Queue(kMsgOk);
    Click("CompareTB_AssignFile");
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains(QLatin1String(GetParam().name)));
    EXPECT_FALSE(Button("CompareTB_AssignFile")->isChecked());
    EXPECT_EQ(MainForm->ReferencePath, old);
    EXPECT_TRUE(Transparent());
}

// Covers a missing file, a .jpeg that holds no picture, and a .jpg made of one repeated byte.
INSTANTIATE_TEST_SUITE_P(Table, MainFormBadReference,
                         ::testing::Values(BadFile{"missing.bmp", {}}, BadFile{"picture.jpeg", QByteArray(64, 'x')},
                                           BadFile{"damaged.jpg", QByteArray(3000, '\x33')}));

// Without the cover folder CoverTemp.bmp cannot be written; the message answer is queued before
// assigning, since the error comes up during it.
TEST_F(MainFormOverlay, CoverFileThatCannotBeWrittenGivesAnErrorAndNoComparison) {
    ASSERT_TRUE(QDir(MainForm->Folders.CoverFolder).removeRecursively());
    MainForm->Answers.Messages.Queue(kMsgOk);
    AssignWindowPicture(Reference(64, 48));
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains(QLatin1String("CoverTemp.bmp")));
    EXPECT_FALSE(Button("CompareTB_AssignWindowsImage")->isChecked());
    EXPECT_FALSE(Button("CompareTB_Compare")->isChecked());
    EXPECT_TRUE(MainForm->ReferencePath.isEmpty());
    EXPECT_TRUE(Transparent());
}
