// Checks of the picture generator: the file set the program loads, the
// file format, the plain areas other windows draw over, the look of the
// grey and orientation buttons, and the small tool bar pictures.

#include "bitmap_set.h"
#include "button_icons.h"
#include "show_maps.h"
#include "style.h"
#include "tool_icons.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>

using namespace mivo::bitmaps;

namespace {

// Each call renders the whole set through allPictures. When a path appears twice, insert keeps
// only the last picture, so duplicates have to be caught in fileSetHasNoExtras.
QHash<QString, QImage> picturesByPath()
{
    QHash<QString, QImage> map;
    for (const OutputPicture& p : allPictures())
        map.insert(p.path, p.image);
    return map;
}

// These are the same integer weights as disabledForm, so grey levels and colour brightness are
// compared on one scale. The ink colour (38, 48, 60) gives 46378 / 1000 = 46.
int luma(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// palette::yellow (244, 188, 51) passes. wood (238, 207, 158) fails on blue, and red (219, 58, 44)
// fails on green.
bool isYellow(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 150 && qBlue(c) < 110;
}

// The bar label names a data row; the names are file base names without folder or extension.
struct ToolBarIcons {
    const char* bar;
    QStringList names;
};

// The tool bars and the buttons on each, as the main window builds them.
const QList<ToolBarIcons>& toolBars()
{
    // This is a function-local static, so the list is built once on first use and shared by every
    // test that walks the tool bars.
    static const QList<ToolBarIcons> bars = {
        {"mode", {"ChangeModeTB_Compare", "ChangeModeTB_Cross", "ChangeModeTB_VideoCtrl",
                  "ChangeModeTB_Draw", "ChangeModeTB_DeviceCtrl", "ChangeModeTB_SceneCtrl"}},
        {"player", {"MediaPlay_Btn", "MediaPause_Btn", "MediaStop_Btn", "MediaRewind_Btn",
                    "MediaRightOthers_Btn", "MediaRightSelf_Btn", "MediaLeftOthers_Btn",
                    "MediaLeftSelf_Btn", "MediaExit_Btn"}},
        {"filters", {"ImaPro_Original_Btn", "ImaPro_GrayLevel_Btn", "ImaPro_EdgeDetection_Btn",
                     "ImaPro_HightPassFilter_Btn", "ImaPro_Binary_Btn", "ImaPro_Complement_Btn",
                     "ImaPro_Exit_Btn"}},
        {"cross", {"CrossTB_Cross", "CrossTB_Area", "CrossTB_Rect", "CrossTB_Circle",
                   "CrossTB_LineColor", "CrossTB_Clear"}},
        {"compare", {"CompareTB_AssignWindowsImage", "CompareTB_AssignFile", "CompareTB_Compare",
                     "CompareTB_LeftRight", "CompareTB_RightLeft", "CompareTB_TopBottom",
                     "CompareTB_BottomTop", "CompareTB_knockoutColor", "CompareTB_CombineNone"}},
        {"video control", {"VideoCtrlTB_RightOthers", "VideoCtrlTB_RightSelf",
                           "VideoCtrlTB_LeftOthers", "VideoCtrlTB_LeftSelf",
                           "VideoCtrlTB_Brightness", "VideoCtrlTB_Contrast",
                           "VideoCtrlTB_Exposure"}},
        {"measurement", {"DrawRulerTB_LockFrame", "DrawRulerTB_LoadImage", "DrawRulerTB_SaveImage",
                         "DrawRulerTB_CopyImage", "DrawRulerTB_SetScale", "DrawRulerTB_SetShowInfo",
                         "DrawRulerTB_DrawStyle", "DrawRulerTB_Overlap", "DrawRulerTB_Undo",
                         "DrawRulerTB_Redo", "DrawRulerTB_SetColor", "DrawRulerTB_ClearFrame"}},
        {"measurement styles", {"ST_None", "ST_Line", "ST_2PointsCircle", "ST_3PointsCircle",
                                "ST_Ellipse", "ST_Square", "ST_Rectangle", "ST_3PointsAngle",
                                "ST_3PointsFillet", "ST_4PointsAngle"}},
        {"editor 1", {"ImgBar_NormalMode", "ImgBar_Move", "ImgBar_NewFile", "ImgBar_Save",
                      "ImgBar_RotateLeft", "ImgBar_RotateRight", "ImgBar_ZoomFit", "ImgBar_ZoomIn",
                      "ImgBar_ZoomOut", "ImgBar_Undo", "ImgBar_Redo", "ImgBar_LineSize",
                      "ImgBar_Color", "ImgBar_DeleteToolBar", "ImgBar_ExitToolBar"}},
        {"editor 2", {"ImgBar_OriginalFit", "ImgBar_Text", "ImgBar_TextColor", "ImgBar_TextBgColor",
                      "ImgBar_TextBgTransparent", "ImgBar_Sketch", "ImgBar_Line", "ImgBar_Rect",
                      "ImgBar_Ellipse", "ImgBar_SelectRang", "ImgBar_Cut", "ImgBar_Copy",
                      "ImgBar_Paste", "ImgBar_SelectSave"}},
        {"device control", {"DevCtrl_Remote", "DevCtrl_SnapShot", "DevCtrl_AutoFocus",
                            "DevCtrl_Normal_X", "DevCtrl_Low_X", "DevCtrl_Hi_X", "DevCtrl_Zero_O",
                            "DevCtrl_MoveStep", "DevCtrl_ZoomIn", "DevCtrl_ZoomOut",
                            "DevCtrl_Light"}},
        {"scene control", {"SceneCtrl_AGC_AEC", "SceneCtrl_Gain", "SceneCtrl_Exposure",
                           "ChangeSceneModeTB_Normal", "ChangeSceneModeTB_Throat",
                           "ChangeSceneModeTB_LongDental", "ChangeSceneModeTB_ShortDental",
                           "ChangeSceneModeTB_Ear", "ChangeSceneModeTB_EarWax"}},
    };
    return bars;
}

// For example, "CrossTB_Clear" becomes "Bitmap/ToolButton/CrossTB_Clear.bmp", relative to the
// output folder.
QString toolPath(const QString& name)
{
    return "Bitmap/ToolButton/" + name + ".bmp";
}

struct ExpectedFile {
    QString path;
    QSize size;
};

// Every picture the program loads, with its size.
QList<ExpectedFile> expectedFiles()
{
    // The list comes to 156 entries: 30 buttons with a grey form, 5 buttons without one, 5 show
    // pictures, the icon, and 115 tool pictures across the twelve bars.
    QList<ExpectedFile> files;
    // Each of these names yields a colour file and a "_Gray" file of the same size.
    const QStringList withGrey = {"connect", "capture", "Save", "edit", "delete",
                                  "videorecord", "playvideo", "imageprocess", "printer",
                                  "exit", "rightothers", "rightself", "leftothers",
                                  "leftself", "returntomain"};
    // These names yield only a colour file, with no grey counterpart expected.
    const QStringList modeOn = {"disconnect", "exitedit", "stopvideo", "stopplay",
                                "imageprocessexit"};
    for (const QString& name : withGrey) {
        files.append({"Bitmap/MainButton/" + name + ".bmp", {80, 60}});
        files.append({"Bitmap/MainButton/" + name + "_Gray.bmp", {80, 60}});
    }
    for (const QString& name : modeOn)
        files.append({"Bitmap/MainButton/" + name + ".bmp", {80, 60}});
    files.append({"Bitmap/ShowMap/LeftWindowMap.bmp", {400, 300}});
    files.append({"Bitmap/ShowMap/RightWindowMap.bmp", {400, 300}});
    files.append({"Bitmap/ShowMap/InitialMap.bmp", {300, 200}});
    files.append({"Bitmap/ShowMap/AboutMap.bmp", {300, 350}});
    files.append({"Bitmap/ShowMap/Recording.bmp", {128, 96}});
    // The icon is listed at 32 x 32; writtenIconReadsBack checks that this size survives the ICO
    // round trip.
    files.append({"Bitmap/Icon.ico", {32, 32}});
    for (const ToolBarIcons& bar : toolBars())
        for (const QString& name : bar.names)
            files.append({toolPath(name), {24, 24}});
    return files;
}

} // namespace

// QTest runs each private slot as a test. A slot ending in "_data" supplies the rows for the slot
// of the same name, which reads them with QFETCH.
class BitmapsTest : public QObject {
    Q_OBJECT

private slots:
    void fileSet_data();
    void fileSet();
    void fileSetHasNoExtras();
    void writtenBmpFilesAre24Bit();
    void writtenIconReadsBack();
    void themeIconsAreDrawnAtTheirFolderSize();
    void unwritableFolderReportsEveryFile();
    void greyFormsAreGreyLighterAndReadable();
    void buttonsShowASymbol();
    void buttonPicturesAreDistinct();
    void plainAreas_data();
    void plainAreas();
    void flipButtonsShowTheirOrientation_data();
    void flipButtonsShowTheirOrientation();
    void toolIconsShowASymbolOnTheBar();
    void toolIconsOfOneBarDiffer_data();
    void toolIconsOfOneBarDiffer();
    void toolFlipsShowTheirOrientation_data();
    void toolFlipsShowTheirOrientation();
};

// The pictures the program loads, with their sizes.
void BitmapsTest::fileSet_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    for (const ExpectedFile& file : expectedFiles())
        QTest::newRow(qPrintable(file.path)) << file.path << file.size;
}

void BitmapsTest::fileSet()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const auto pictures = picturesByPath();
    // The path is checked first, because value() on a missing key would give a null image and a
    // less telling size mismatch.
    QVERIFY2(pictures.contains(path), qPrintable(path));
    QCOMPARE(pictures.value(path).size(), size);
}

// This covers three faults: a path the generator writes twice, a path listed twice in the
// expectations, and a generated path nobody expects. Missing paths are caught per row by fileSet.
void BitmapsTest::fileSetHasNoExtras()
{
    QSet<QString> paths;
    const auto pictures = allPictures();
    for (const OutputPicture& p : pictures)
        paths.insert(p.path);
    QCOMPARE(paths.size(), pictures.size());  // no path written twice
    QSet<QString> expected;
    for (const ExpectedFile& file : expectedFiles())
        expected.insert(file.path);
    QCOMPARE(expected.size(), expectedFiles().size());
    QStringList extras(paths.begin(), paths.end());
    extras.removeIf([&expected](const QString& path) { return expected.contains(path); });
    QVERIFY2(extras.isEmpty(), qPrintable(extras.join(", ")));
}

void BitmapsTest::writtenBmpFilesAre24Bit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto pictures = allPictures();
    // An empty error list from writePictures is taken as success.
    QVERIFY(writePictures(dir.path(), pictures).isEmpty());
    for (const OutputPicture& p : pictures) {
        if (!p.path.endsWith(".bmp"))
            continue;
        QFile file(dir.filePath(p.path));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(p.path));
        // 54 bytes is the 14-byte BMP file header plus the 40-byte info header. Width sits at
        // offset 18, height at 22, bit count at 28 and compression at 30.
        const QByteArray header = file.read(54);
        QVERIFY2(header.size() == 54 && header.startsWith("BM"), qPrintable(p.path));
        const auto* h = reinterpret_cast<const uchar*>(header.constData());
        QCOMPARE(qFromLittleEndian<qint32>(h + 18), p.image.width());
        // The height is signed, and negative for top-down rows, so only its magnitude is compared.
        QCOMPARE(qAbs(qFromLittleEndian<qint32>(h + 22)), p.image.height());
        QCOMPARE(qFromLittleEndian<quint16>(h + 28), quint16(24));
        QCOMPARE(qFromLittleEndian<quint32>(h + 30), quint32(0));  // uncompressed
        // The pixels survive the trip: compare a few against the source.
        const QImage back(file.fileName());
        // The comparison is against the flattened 24-bit copy, since BMP keeps no alpha. A
        // transparent source pixel is expected back in the window colour.
        const QImage source = toRgb24(p.image);
        for (const QPoint pt : {QPoint(0, 0), QPoint(source.width() / 2, source.height() / 2),
                                QPoint(source.width() - 1, source.height() - 1)})
            QCOMPARE(back.pixel(pt), source.pixel(pt));
    }
}

// The icon is read back through Qt's ICO reader, so its size and alpha must survive that format.
void BitmapsTest::writtenIconReadsBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writePictures(dir.path(), allPictures()).isEmpty());
    const QImage icon(dir.filePath("Bitmap/Icon.ico"), "ico");
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.hasAlphaChannel());
    // (16, 20) lies just below the centre of the 32 x 32 icon.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);   // corner stays transparent
    QVERIFY(qAlpha(icon.pixel(16, 20)) > 0); // the microscope is there
}

// The desktop picks an icon by the size its folder names: a picture of
// another size, or an empty one, would show wrongly or not at all.
void BitmapsTest::themeIconsAreDrawnAtTheirFolderSize()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto icons = themeIcons("org.example.Viewer");
    // At least four sizes are required. Each one is then checked separately below.
    QVERIFY(icons.size() >= 4);
    QVERIFY(writePictures(dir.path(), icons).isEmpty());
    // The back-reference \1 forces a square folder name: "48x48/apps/org.example.Viewer.png"
    // matches, while "48x32/..." fails. The captured number is the size the picture must have.
    const QRegularExpression pattern("^(\\d+)x\\1/apps/org\\.example\\.Viewer\\.png$");
    for (const OutputPicture& p : icons) {
        const QRegularExpressionMatch m = pattern.match(p.path);
        QVERIFY2(m.hasMatch(), qPrintable(p.path));
        const int size = m.captured(1).toInt();
        const QImage back(dir.filePath(p.path), "png");
        QCOMPARE(back.size(), QSize(size, size));
        QVERIFY2(back.hasAlphaChannel(), qPrintable(p.path));
        QCOMPARE(qAlpha(back.pixel(0, 0)), 0);
        // The microscope covers a good part of the square, at every size.
        int opaque = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                opaque += qAlpha(back.pixel(x, y)) > 0;
        // Between a tenth and nine tenths of the pixels must be opaque. At 16 x 16 that means more
        // than 25 and fewer than 230 of 256, which rules out both an empty and a fully filled
        // square.
        QVERIFY2(opaque > size * size / 10 && opaque < size * size * 9 / 10, qPrintable(p.path));
    }
}

void BitmapsTest::unwritableFolderReportsEveryFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A plain file sits where the output folder should be, so no subfolder or file can be created
    // beneath it.
    const QString blocker = dir.filePath("not-a-folder");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const auto pictures = allPictures();
    const QStringList errors = writePictures(blocker, pictures);
    // The test expects one error per picture rather than a stop at the first failure, and the
    // first message must name the blocked path.
    QCOMPARE(errors.size(), pictures.size());
    QVERIFY(errors.first().contains("not-a-folder"));
}

// The grey and colour pictures of a button are compared pixel by pixel, so both are assumed to
// have the same size.
void BitmapsTest::greyFormsAreGreyLighterAndReadable()
{
    const auto pictures = picturesByPath();
    for (const ButtonPicture& b : buttonPictures()) {
        if (!b.hasGreyForm)
            continue;
        const QImage colour = pictures.value("Bitmap/MainButton/" + b.name + ".bmp");
        const QImage grey = pictures.value("Bitmap/MainButton/" + b.name + "_Gray.bmp");
        QSet<int> levels;
        for (int y = 0; y < grey.height(); ++y) {
            for (int x = 0; x < grey.width(); ++x) {
                const QRgb g = grey.pixel(x, y);
                // Equal red, green and blue channels mean a pure grey with no tint left.
                QVERIFY2(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g), qPrintable(b.name));
                // Each grey pixel must be at least as light as the colour pixel's luma at the same
                // spot, so the grey form only ever fades.
                QVERIFY2(qRed(g) >= luma(colour.pixel(x, y)), qPrintable(b.name));
                levels.insert(qRed(g));
            }
        }
        // Faded: even the outlines are far from black. Still readable: the
        // symbol keeps several grey levels and its darkest parts stand out.
        const int darkest = *std::min_element(levels.begin(), levels.end());
        // The darkest level must lie in [110, 190): too dark would not look disabled, and too
        // light would lose the symbol.
        QVERIFY2(darkest >= 110, qPrintable(b.name));
        QVERIFY2(darkest < 190, qPrintable(b.name));
        QVERIFY2(levels.size() >= 12, qPrintable(b.name));
    }
}

void BitmapsTest::buttonsShowASymbol()
{
    // An empty drawing function gives the bare panel, which is the reference for every button.
    const QImage panel = renderButton([](QPainter&) {});
    for (const ButtonPicture& b : buttonPictures()) {
        const QImage image = renderButton(b.draw);
        int changed = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                changed += image.pixel(x, y) != panel.pixel(x, y);
        // More than an eighth of the button must differ from the bare panel, which is over 600 of
        // the 4800 pixels of an 80 x 60 button.
        QVERIFY2(changed > image.width() * image.height() / 8, qPrintable(b.name));
        // The symbol keeps off the panel's rim.
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, 0) == panel.pixel(x, 0), qPrintable(b.name));
    }
}

void BitmapsTest::buttonPicturesAreDistinct()
{
    const auto& buttons = buttonPictures();
    QList<QImage> images;
    for (const ButtonPicture& b : buttons)
        images.append(renderButton(b.draw));
    // Every pair is compared once. QImage equality compares pixels, and the message names both
    // buttons on failure.
    for (qsizetype i = 0; i < images.size(); ++i)
        for (qsizetype j = i + 1; j < images.size(); ++j)
            QVERIFY2(images[i] != images[j],
                     qPrintable(buttons[i].name + " == " + buttons[j].name));
}

// Areas other windows put their labels and buttons on: one flat colour.
void BitmapsTest::plainAreas_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRect>("area");
    QTest::newRow("splash version label") << "Bitmap/ShowMap/InitialMap.bmp" << kSplashVersionArea;
    QTest::newRow("about text lines") << "Bitmap/ShowMap/AboutMap.bmp" << kAboutTextBand;
    QTest::newRow("about buttons") << "Bitmap/ShowMap/AboutMap.bmp" << kAboutButtonBand;
    QTest::newRow("logo device state") << "Bitmap/ShowMap/LeftWindowMap.bmp" << kLogoStateBand;
}

void BitmapsTest::plainAreas()
{
    QFETCH(QString, path);
    QFETCH(QRect, area);
    const QImage image = picturesByPath().value(path);
    // QRect::contains with a rect requires the whole area to lie inside. kSplashVersionArea spans
    // x 184..299 and y 176..199, exactly reaching the right and bottom edges of the 300 x 200
    // splash.
    QVERIFY(image.rect().contains(area));
    // Every pixel of the area must equal its top-left one, so even antialiasing bleeding into the
    // band fails, and the message gives the coordinates.
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            QVERIFY2(image.pixel(x, y) == first, qPrintable(QString("%1,%2").arg(x).arg(y)));
}

// The sun of the little landscape starts top left; each button shows it
// where the chosen orientation puts it.
void BitmapsTest::flipButtonsShowTheirOrientation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sunRight");
    QTest::addColumn<bool>("sunBelow");
    QTest::newRow("as delivered") << "rightothers" << false << false;
    QTest::newRow("upside down") << "rightself" << false << true;
    QTest::newRow("turned") << "leftothers" << true << true;
    QTest::newRow("mirrored") << "leftself" << true << false;
}

void BitmapsTest::flipButtonsShowTheirOrientation()
{
    QFETCH(QString, name);
    QFETCH(bool, sunRight);
    QFETCH(bool, sunBelow);
    const QImage image = picturesByPath().value("Bitmap/MainButton/" + name + ".bmp");
    // This spans x 8..47 and y 12..47. As a QRectF its centre is (28, 30), against which the sun's
    // centroid is placed.
    const QRect frame(8, 12, 40, 36);  // inside the frame's outline
    qreal sx = 0, sy = 0;
    int n = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        for (int x = frame.left(); x <= frame.right(); ++x) {
            // The sun's position is the mean of all yellow pixel coordinates in the frame.
            if (isYellow(image.pixel(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    // More than 20 yellow pixels are required, so the sun has to be drawn in the frame rather than
    // found in a few edge pixels.
    QVERIFY(n > 20);
    const QPointF sun(sx / n, sy / n);
    const QPointF centre = QRectF(frame).center();
    QCOMPARE(sun.x() > centre.x(), sunRight);
    QCOMPARE(sun.y() > centre.y(), sunBelow);
}

// Each tool picture sits on the plain grey of a tool bar and carries a
// symbol big and dark enough to read at 24 pixels.
void BitmapsTest::toolIconsShowASymbolOnTheBar()
{
    const auto pictures = picturesByPath();
    const QRgb bar = palette::windowFace.rgb();
    for (const ToolBarIcons& group : toolBars()) {
        for (const QString& name : group.names) {
            // Flattening onto the window colour makes transparent tool pixels compare equal to the
            // bar colour.
            const QImage image = toRgb24(pictures.value(toolPath(name)));
            QVERIFY2(!image.isNull(), qPrintable(name));
            // All four corners of the 24 x 24 picture must be bar colour, so the symbol does not
            // reach the corners.
            for (const QPoint corner : {QPoint(0, 0), QPoint(23, 0), QPoint(0, 23), QPoint(23, 23)})
                QVERIFY2(image.pixel(corner) == bar, qPrintable(name));
            int changed = 0;
            int darkest = 255;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = image.pixel(x, y);
                    changed += c != bar;
                    darkest = std::min(darkest, luma(c));
                }
            }
            // At least 72 of the 576 pixels must differ from the bar, and some pixel must have
            // luma below 100.
            QVERIFY2(changed >= image.width() * image.height() / 8, qPrintable(name));
            QVERIFY2(darkest < 100, qPrintable(name));
        }
    }
}

// Buttons side by side on one bar must not be told apart by their hints
// alone: every pair differs in a visible area.
void BitmapsTest::toolIconsOfOneBarDiffer_data()
{
    QTest::addColumn<QStringList>("names");
    for (const ToolBarIcons& group : toolBars())
        QTest::newRow(group.bar) << group.names;
}

void BitmapsTest::toolIconsOfOneBarDiffer()
{
    QFETCH(QStringList, names);
    const auto pictures = picturesByPath();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QImage a = pictures.value(toolPath(names[i]));
        for (qsizetype j = i + 1; j < names.size(); ++j) {
            const QImage b = pictures.value(toolPath(names[j]));
            int differing = 0;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb ca = a.pixel(x, y);
                    const QRgb cb = b.pixel(x, y);
                    // This is the sum of absolute channel differences. windowFace (240, 240, 240)
                    // against paper (252, 253, 254) gives 12 + 13 + 14 = 39, which does not count
                    // as differing.
                    const int distance = qAbs(qRed(ca) - qRed(cb)) + qAbs(qGreen(ca) - qGreen(cb))
                                         + qAbs(qBlue(ca) - qBlue(cb));
                    differing += distance > 48;
                }
            }
            // At least 16 pixels must differ by more than 48 for each pair on the same bar.
            // Pictures on different bars are never compared.
            QVERIFY2(differing >= 16, qPrintable(names[i] + " ~ " + names[j]));
        }
    }
}

// The orientation buttons of the video control bar and of the player show
// the orientation they set; the player's two "Left" buttons set the
// opposite ones of the video control bar's.
void BitmapsTest::toolFlipsShowTheirOrientation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sunRight");
    QTest::addColumn<bool>("sunBelow");
    // The Right rows agree between the two bars. The Left rows swap the sunBelow value: the
    // player's LeftOthers has the sun above and its LeftSelf has it below.
    const struct { const char* name; bool right, below; } rows[] = {
        {"VideoCtrlTB_RightOthers", false, false},  // as delivered
        {"VideoCtrlTB_RightSelf", false, true},     // upside down
        {"VideoCtrlTB_LeftOthers", true, true},     // mirrored and upside down
        {"VideoCtrlTB_LeftSelf", true, false},      // mirrored
        {"MediaRightOthers_Btn", false, false},
        {"MediaRightSelf_Btn", false, true},
        {"MediaLeftOthers_Btn", true, false},
        {"MediaLeftSelf_Btn", true, true},
    };
    for (const auto& r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.right << r.below;
}

void BitmapsTest::toolFlipsShowTheirOrientation()
{
    QFETCH(QString, name);
    QFETCH(bool, sunRight);
    QFETCH(bool, sunBelow);
    const QImage image = picturesByPath().value(toolPath(name));
    // This spans x 2..16 and y 2..15, with its QRectF centre at (9.5, 9).
    const QRect scene(2, 2, 15, 14);  // inside the little frame
    qreal sx = 0, sy = 0;
    int n = 0;
    for (int y = scene.top(); y <= scene.bottom(); ++y) {
        for (int x = scene.left(); x <= scene.right(); ++x) {
            if (isYellow(image.pixel(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    // At 24 pixels only four yellow pixels are required, against more than 20 for the main
    // buttons.
    QVERIFY(n >= 4);
    const QPointF sun(sx / n, sy / n);
    const QPointF centre = QRectF(scene).center();
    QCOMPARE(sun.x() > centre.x(), sunRight);
    QCOMPARE(sun.y() > centre.y(), sunBelow);
}

int main(int argc, char* argv[])
{
    // The platform has to be set before QGuiApplication is constructed, since it is chosen then.
    // The offscreen plugin lets fonts and painting work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BitmapsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "bitmaps_test.moc"
