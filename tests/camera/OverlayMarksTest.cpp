// The live marks and the reference comparison as they reach the screen: the
// video widget's painted picture is compared with the simulated camera's
// frame it shows, pixel by pixel.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include "CameraFixture.h"
#include "OverlayGeometry.h"
#include "PictureFiles.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"
#include "WaitFor.h"

using namespace mivo;
using test::WaitFor;

namespace {

// Opaque ARGB values, as QImage::pixel returns them for the Format_RGB32 pictures that Shot and
// Live convert to.
constexpr QRgb kRedArgb = 0xFFFF0000u;
constexpr QRgb kBlueArgb = 0xFF0000FFu;
// The same red as kRedArgb, in the byte order ColorRefToRgb reads; it is used where the camera
// takes a colour reference.
constexpr unsigned kRedRef = 0x0000FF;  // 0x00BBGGRR

// Each test starts with the simulated camera connected, showing 640 x 480 frames and paused, so a
// grab of the widget and the widget's current frame describe the same picture.
class OverlayOnCamera : public test::CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        PlugSimulatedCamera();
        // The device list is polled until the search for the plugged simulated camera reports
        // success.
        ASSERT_TRUE(WaitFor([&] { return camera->SearchDevicesAgain(); }));
        // The window is sized before connecting, and the wait below requires frames of exactly
        // this size, so mark coordinates worked out for a 640 x 480 panel match the frame pixel
        // for pixel.
        camera->ResizeVideoWindow(640, 480);
        ASSERT_TRUE(camera->DeviceConnect());
        ASSERT_TRUE(WaitFor([&] { return camera->VideoWindow->CurrentFrame().size() == QSize(640, 480); }));
        // Without the pause, a new frame could arrive between Shot and Live, and the pixel
        // comparisons would compare different pictures.
        ASSERT_TRUE(camera->Engine().Pause());  // the shown frame stays the same from here
        // Lets pending events, such as a repaint after the pause, run before the first grab.
        QCoreApplication::processEvents();
    }
    // What the widget paints, and the camera's frame under it.
    QImage Shot() const { return camera->VideoWindow->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Both pictures are converted to RGB32, so they can be compared with each other and with the
    // ARGB constants whatever format the widget or the frame uses.
    QImage Live() const { return camera->VideoWindow->CurrentFrame().convertToFormat(QImage::Format_RGB32); }
    // Reference files are written into the test profile's folder.
    QString Folder() const { return profile.Path(); }

    // A 640 x 480 reference, pure blue with a pure red square in the middle.
    QString BlueWithRedSquare(const QString& name = QStringLiteral("ref.bmp")) const {
        QImage ref(640, 480, QImage::Format_BGR888);
        ref.fill(QColor(0, 0, 255));
        // The red square covers x 200..439 and y 160..319, so (400, 240) is red and (600, 240) is
        // blue. The QPainter is a temporary, so it finishes painting at the end of this statement,
        // before the picture is saved.
        QPainter(&ref).fillRect(QRect(200, 160, 240, 160), QColor(255, 0, 0));
        const QString path = Folder() + QLatin1Char('/') + name;
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions that
        // return void.
        EXPECT_TRUE(SaveBmpFile(path, ref, nullptr));
        return path;
    }
};

// The largest difference of any colour channel, with alpha ignored; blended pixels are compared
// with a small tolerance for rounding.
int Diff(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

TEST_F(OverlayOnCamera, MarksShowInTheLineColourAndNothingElseChanges) {
    // Four marks in line type 0 are drawn after one Init; after that, every overlay pixel must be
    // either the white key or the mark colour.
    camera->VMRBitmap_Init();
    camera->VMRBitmap_Cross(12, 0);
    camera->VMRBitmap_Area(16, 0);
    camera->VMRBitmap_Rectangle(16, 0, 1);
    camera->VMRBitmap_Circle(32, 0, 0);
    const QImage shot = Shot(), live = Live();
    // The unscaled mark bitmap; it must have the panel's size so that its coordinates line up with
    // the grab.
    const QImage overlay = camera->VideoWindow->OverlayBitmap().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(overlay.size(), QSize(640, 480));
    int marked = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const QRgb o = overlay.pixel(x, y);
            // Hard edges: a pixel is the key or the mark, never a mixture.
            ASSERT_TRUE(o == 0xFFFFFFFFu || o == kRedArgb) << x << "," << y << std::hex << " " << o;
            // Where the overlay has a mark, the screen must show pure red, so marks reach the
            // screen fully opaque; everywhere else the screen must equal the live frame exactly.
            if (o == kRedArgb) {
                ++marked;
                ASSERT_EQ(shot.pixel(x, y), kRedArgb) << x << "," << y;
            } else {
                ASSERT_EQ(shot.pixel(x, y), live.pixel(x, y)) << x << "," << y;
            }
        }
    }
    // Guards against an empty overlay, which would pass the loop above trivially.
    EXPECT_GT(marked, 400);
    // The cross arms meet at the centre; the circle's left edge is at 305.
    EXPECT_EQ(shot.pixel(320, 240), kRedArgb);
    // (310, 240) lies on the cross's horizontal arm, 308..332, and (320, 250) lies on its vertical
    // arm, 228..252.
    EXPECT_EQ(shot.pixel(310, 240), kRedArgb);
    EXPECT_EQ(shot.pixel(320, 250), kRedArgb);
    // Row 241 lies within the circle box's rows 225..256.
    EXPECT_EQ(overlay.pixel(305, 241), kRedArgb);
}

TEST_F(OverlayOnCamera, MarksAreNotTurnedWithThePicture) {
    // In OverlayMix's tests, mode 0 mirrors left and right. The rectangle spans 290..352, so
    // column 349, the mirror of column 290, is inside the outline and stays unmarked unless the
    // marks were mirrored too.
    camera->SetFlipMode(0);
    camera->VMRBitmap_Init();
    camera->VMRBitmap_Rectangle(16, 0, 1);  // 290..352: not symmetric about 320
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixel(290, 240), kRedArgb);
    EXPECT_NE(shot.pixel(640 - 1 - 290, 240), kRedArgb);
}

TEST_F(OverlayOnCamera, NoMarksMeansATransparentOverlay) {
    camera->VMRBitmap_Init();
    camera->VMRBitmap_Cross(40, 0);
    // Clear after a drawn cross must leave a screen identical to the live frame, with no trace of
    // the old marks.
    camera->VMRBitmap_Clear();
    EXPECT_EQ(Shot(), Live());
    camera->VMRBitmap_Cross(0, 0);  // a cross of size 0 leaves nothing visible
    EXPECT_EQ(Shot(), Live());
}

TEST_F(OverlayOnCamera, NearWhiteMarksStayVisibleOverTheWhiteKey) {
    // 0xFFFFFE converts to 0xFFFEFFFF, one step off the white key 0xFFFFFFFF, so it must be mixed
    // as a mark and not keyed away.
    camera->OverlayLineColor = 0xFFFFFE;
    camera->VMRBitmap_Init();
    camera->VMRBitmap_Cross(12, 0);
    EXPECT_EQ(Shot().pixel(320, 240), 0xFFFEFFFFu);
}

TEST_F(OverlayOnCamera, TheKeyedLayerIsBuiltOncePerChange) {
    // Runs any build left pending from SetUp, so the count below starts from a settled state.
    Shot();  // whatever was pending is built
    // OverlayLayerBuilds counts how often the keyed layer has been made.
    const std::uint64_t builds = camera->VideoWindow->OverlayLayerBuilds();
    camera->VMRBitmap_Init();
    camera->VMRBitmap_Cross(12, 0);
    camera->VMRBitmap_Area(16, 0);
    camera->VMRBitmap_Rectangle(16, 0, 1);
    camera->VMRBitmap_Circle(32, 0, 0);
    Shot();
    Shot();
    // Five mark calls and two grabs add exactly one build: the layer is made once when it is
    // painted after the changes, and the second paint does not make it again.
    EXPECT_EQ(camera->VideoWindow->OverlayLayerBuilds(), builds + 1);
}

// Reference of 640 x 480, knockout colour pure red: for each layout a point
// on the live side, a red point and a blue point on the reference side.
struct LayoutCase {
    // liveSide is left null for layout 0, which has no live side, and the test then skips that
    // check.
    int layout, ratio;
    QPoint liveSide, redOnReference, blueOnReference;
};
// Combines the camera fixture with WithParamInterface, which TEST_P needs for GetParam.
class ReferenceLayouts : public OverlayOnCamera, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ReferenceLayouts, LiveSideReferenceSideAndKnockout) {
    const LayoutCase& c = GetParam();
    // Reference pixels of the knockout colour let the live picture through.
    camera->KnockoutColor = kRedRef;
    // Full opacity makes the reference's blue reach the screen unmixed, so it can be compared
    // exactly.
    camera->VMRBitmap_Transparent(1.0f);
    // In panel pixels, like the ratio of LiveVideoRect: half the width for layouts 1 and 2, half
    // the height for 3 and 4.
    camera->SideRatio = c.ratio;
    QString error;
    ASSERT_TRUE(camera->VMRBitmap_LoadAssignImage(BlueWithRedSquare(), c.layout, &error)) << error.toStdString();
    const QImage shot = Shot(), live = Live();
    if (!c.liveSide.isNull()) {
        EXPECT_EQ(shot.pixel(c.liveSide), live.pixel(c.liveSide));
    }
    // Red is the knockout colour: had red and blue been swapped, the blue
    // would vanish and the red show.
    EXPECT_EQ(shot.pixel(c.redOnReference), live.pixel(c.redOnReference));
    EXPECT_EQ(shot.pixel(c.blueOnReference), kBlueArgb);
}

// The reference keeps its own coordinates on its side. Its red square spans x 200..439 and y
// 160..319, so layout 2 finds red at x 240 and blue at x 20 on the left, layout 3 finds red at y
// 300 and blue at y 460 below, and layout 4 finds red at y 180 and blue at y 20 above.
INSTANTIATE_TEST_SUITE_P(AllLayouts, ReferenceLayouts,
                         ::testing::Values(LayoutCase{0, 0, QPoint(), QPoint(400, 240), QPoint(600, 240)},
                                           LayoutCase{1, 320, QPoint(100, 240), QPoint(400, 240), QPoint(600, 240)},
                                           LayoutCase{2, 320, QPoint(540, 240), QPoint(240, 240), QPoint(20, 240)},
                                           LayoutCase{3, 240, QPoint(320, 100), QPoint(320, 300), QPoint(320, 460)},
                                           LayoutCase{4, 240, QPoint(320, 400), QPoint(320, 180), QPoint(320, 20)}));

TEST_F(OverlayOnCamera, OverlayLayoutTakesOverlayAlphaSplitLayoutsAreOpaqueUntilChanged) {
    const QString ref = BlueWithRedSquare();
    // Half opacity with layout 0, where the reference covers the whole panel.
    camera->VMRBitmap_Transparent(0.5f);
    ASSERT_TRUE(camera->VMRBitmap_LoadAssignImage(ref, 0));
    // The decoded reference's size is recorded on the camera.
    EXPECT_EQ(camera->ReferenceWidth, 640);
    EXPECT_EQ(camera->ReferenceHeight, 480);
    const QPoint p(600, 240);
    const QRgb live = Live().pixel(p);
    // The expected half mix of live and pure blue: a live (100, 50, 30) gives (50, 25, 142) with
    // integer halving, and Diff allows 2 for rounding.
    const QRgb half = qRgb((qRed(live) + 0) / 2, (qGreen(live) + 0) / 2, (qBlue(live) + 255) / 2);
    EXPECT_LE(Diff(Shot().pixel(p), half), 2);

    // A split layout is opaque; the opacity bar then changes the visible part.
    camera->SideRatio = 320;
    // Layout 1 at 320 puts (600, 240) on the reference side, where it now shows pure blue although
    // OverlayAlpha is still 0.5.
    ASSERT_TRUE(camera->VMRBitmap_LoadAssignImage(ref, 1));
    EXPECT_EQ(Shot().pixel(p), kBlueArgb);
    EXPECT_FLOAT_EQ(camera->OverlayAlpha, 0.5f);  // applying opaque does not change it
    // Applying the same 0.5 again now takes effect on the reference side, while the live side at
    // (100, 240) stays as the frame.
    camera->VMRBitmap_Transparent(0.5f);
    EXPECT_LE(Diff(Shot().pixel(p), half), 2);
    EXPECT_EQ(Shot().pixel(100, 240), Live().pixel(100, 240));

    // Marks applied at full opacity leave the comparison's opacity alone.
    camera->VMRBitmap_Init();
    camera->VMRBitmap_Cross(12, 0);
    EXPECT_FLOAT_EQ(camera->OverlayAlpha, 0.5f);
}

TEST_F(OverlayOnCamera, AReferenceIsDecodedOncePerFileVersion) {
    const QString ref = BlueWithRedSquare();
    // Decodes counts how often the reference file has been read and decoded.
    const int before = camera->Reference.Decodes();
    // Eleven loads of one unchanged file, at ratios 0 to 640 in steps of 64, must add only one
    // decode.
    for (int ratio = 0; ratio <= 640; ratio += 64) {
        camera->SideRatio = ratio;
        ASSERT_TRUE(camera->VMRBitmap_LoadAssignImage(ref, 1));
    }
    EXPECT_EQ(camera->Reference.Decodes(), before + 1);
    // Written again with another size: read again.
    QImage other(320, 240, QImage::Format_BGR888);
    other.fill(Qt::green);
    ASSERT_TRUE(SaveBmpFile(ref, other, nullptr));
    ASSERT_TRUE(camera->VMRBitmap_LoadAssignImage(ref, 0));
    EXPECT_EQ(camera->Reference.Decodes(), before + 2);
    EXPECT_EQ(camera->ReferenceWidth, 320);
}

TEST_F(OverlayOnCamera, CombinedSnapshotHoldsTheReferencePlainOneDoesNot) {
    camera->KnockoutColor = kRedRef;
    camera->VMRBitmap_Transparent(1.0f);
    ASSERT_TRUE(camera->VMRBitmap_LoadAssignImage(BlueWithRedSquare(), 0));
    QImage combined, plain;
    // Mode 1 yields the frame combined with the reference; mode 0 yields the frame alone.
    ASSERT_TRUE(camera->VideoSnapShot(combined, 1));
    ASSERT_TRUE(camera->VideoSnapShot(plain, 0));
    const QImage frame = camera->GetStreamImage();
    // The combined picture has the size of the stream's frame, not of the 640 x 480 panel, so the
    // reference is stretched to that size.
    ASSERT_EQ(combined.size(), frame.size());  // the full-size frame
    EXPECT_EQ(combined.format(), QImage::Format_BGR888);
    // The points are fractions of the frame: 15/16 of the width is past the red square's right end
    // at 440/640, and 5/8 lies inside it, between 200/640 and 440/640.
    const QPoint blue(frame.width() * 15 / 16, frame.height() / 2);  // reference
    const QPoint red(frame.width() * 5 / 8, frame.height() / 2);     // knocked out
    EXPECT_EQ(combined.pixel(blue), kBlueArgb);
    EXPECT_EQ(combined.pixel(red), frame.pixel(red));
    // The plain snapshot is the frame unchanged apart from its pixel format.
    EXPECT_EQ(plain, frame.convertToFormat(plain.format()));
}

// A reference that cannot be used is refused, naming the file, and the
// overlay shown stays.
struct BadReference {
    const char* what;
    const char* name;
    // Makes the file's bytes; null means no file is written, which gives the missing-file row. The
    // capture-free lambdas in the table convert to this pointer type.
    QByteArray (*content)();
};
class BadReferences : public OverlayOnCamera, public ::testing::WithParamInterface<BadReference> {};

namespace {
// Writes a small picture through the program's own BMP writer to a temporary file named with the
// process id, reads the bytes back and removes the file.
QByteArray ValidBmp() {
    QImage img(8, 8, QImage::Format_BGR888);
    img.fill(Qt::blue);
    QByteArray out;
    const QString path =
        QDir::temp().filePath(QStringLiteral("mivo-valid-%1.bmp").arg(QCoreApplication::applicationPid()));
    SaveBmpFile(path, img, nullptr);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    out = f.readAll();
    f.remove();
    return out;
}
// Same as ValidBmp, but through the JPEG writer at quality 90.
QByteArray ValidJpg() {
    QImage img(16, 16, QImage::Format_BGR888);
    img.fill(Qt::blue);
    const QString path =
        QDir::temp().filePath(QStringLiteral("mivo-valid-%1.jpg").arg(QCoreApplication::applicationPid()));
    SaveJpgFile(path, img, 90, nullptr);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QByteArray out = f.readAll();
    f.remove();
    return out;
}
// In a BMP file, offsets 18 and 22 hold the width and height, after the 14-byte file header and
// the 4-byte header size. Everything else stays valid, so only the claimed size is wrong.
QByteArray HugeBmp() {
    QByteArray b = ValidBmp();
    const qint32 side = 100000;  // width and height in the info header
    std::memcpy(b.data() + 18, &side, 4);
    std::memcpy(b.data() + 22, &side, 4);
    return b;
}
}  // namespace

// A cross is drawn first, so there is a non-empty overlay whose survival can be checked after the
// refused load.
TEST_P(BadReferences, RefusedNamingTheFile) {
    const BadReference& c = GetParam();
    const QString path = Folder() + QLatin1Char('/') + QLatin1String(c.name);
    if (c.content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The QFile closes when the block ends, so the bytes are on disk before the load.
        f.write(c.content());
    }
    camera->VMRBitmap_Init();
    camera->VMRBitmap_Cross(12, 0);
    const QImage before = camera->VideoWindow->OverlayBitmap();
    QString error;
    EXPECT_FALSE(camera->VMRBitmap_LoadAssignImage(path, 0, &error)) << c.what;
    EXPECT_TRUE(error.contains(QLatin1String(c.name))) << c.what << ": " << error.toStdString();
    // A refused load must leave the overlay bitmap exactly as it was.
    EXPECT_EQ(camera->VideoWindow->OverlayBitmap(), before) << c.what;
}

// The rows cover a missing file; valid BMP bytes under .png and valid JPEG bytes under .jpeg,
// refused by extension alone; BMP and JPEG files cut to 80 and 200 bytes; 4000 filler bytes named
// .jpg; a header claiming 100000 x 100000; and text named .bmp.
INSTANTIATE_TEST_SUITE_P(
    Table, BadReferences,
    ::testing::Values(BadReference{"missing", "gone.bmp", nullptr},
                      BadReference{"other extension", "picture.png", &ValidBmp},
                      BadReference{".jpeg stays refused", "picture.jpeg", &ValidJpg},
                      BadReference{"truncated BMP", "cut.bmp", [] { return ValidBmp().left(80); }},
                      BadReference{"corrupt JPEG", "noise.jpg", [] { return QByteArray(4000, '\x5a'); }},
                      BadReference{"truncated JPEG", "cut.jpg", [] { return ValidJpg().left(200); }},
                      BadReference{"header claims a huge size", "huge.bmp", &HugeBmp},
                      BadReference{"not a picture", "notes.bmp", [] { return QByteArray("just some text\n"); }}));

TEST_F(OverlayOnCamera, ExtensionsInAnyLetterCaseAreRead) {
    for (const auto& [name, content] : {std::pair{"a.BMP", &ValidBmp}, std::pair{"b.Jpg", &ValidJpg}}) {
        const QString path = Folder() + QLatin1Char('/') + QLatin1String(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content());
        // Closed before the load, so every byte has reached the file.
        f.close();
        QString error;
        EXPECT_TRUE(camera->VMRBitmap_LoadAssignImage(path, 0, &error)) << name << error.toStdString();
    }
}
