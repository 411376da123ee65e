// Checks of the picture generator: the file set the program loads, the
// file format, the plain areas other windows draw over, and the look of
// the grey and orientation buttons.

#include "bitmap_set.h"
#include "button_icons.h"
#include "show_maps.h"
#include "style.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>

using namespace mivo::bitmaps;

namespace {

QHash<QString, QImage> picturesByPath()
{
    QHash<QString, QImage> map;
    for (const OutputPicture& p : allPictures())
        map.insert(p.path, p.image);
    return map;
}

int luma(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

bool isYellow(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 150 && qBlue(c) < 110;
}

} // namespace

class BitmapsTest : public QObject {
    Q_OBJECT

private slots:
    void fileSet_data();
    void fileSet();
    void fileSetHasNoExtras();
    void writtenBmpFilesAre24Bit();
    void writtenIconReadsBack();
    void unwritableFolderReportsEveryFile();
    void greyFormsAreGreyLighterAndReadable();
    void buttonsShowASymbol();
    void buttonPicturesAreDistinct();
    void plainAreas_data();
    void plainAreas();
    void flipButtonsShowTheirOrientation_data();
    void flipButtonsShowTheirOrientation();
};

// The pictures the program loads, with their sizes.
void BitmapsTest::fileSet_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    const QStringList withGrey = {"connect", "capture", "Save", "edit", "delete",
                                  "videorecord", "playvideo", "imageprocess", "printer",
                                  "exit", "rightothers", "rightself", "leftothers",
                                  "leftself", "returntomain"};
    const QStringList modeOn = {"disconnect", "exitedit", "stopvideo", "stopplay",
                                "imageprocessexit"};
    for (const QString& name : withGrey) {
        for (const QString& file : {name + ".bmp", name + "_Gray.bmp"}) {
            const QString path = "Bitmap/MainButton/" + file;
            QTest::newRow(qPrintable(path)) << path << QSize(80, 60);
        }
    }
    for (const QString& name : modeOn) {
        const QString path = "Bitmap/MainButton/" + name + ".bmp";
        QTest::newRow(qPrintable(path)) << path << QSize(80, 60);
    }
    const struct { const char* path; QSize size; } maps[] = {
        {"Bitmap/ShowMap/LeftWindowMap.bmp", {400, 300}},
        {"Bitmap/ShowMap/RightWindowMap.bmp", {400, 300}},
        {"Bitmap/ShowMap/InitialMap.bmp", {300, 200}},
        {"Bitmap/ShowMap/AboutMap.bmp", {300, 350}},
        {"Bitmap/ShowMap/Recording.bmp", {128, 96}},
        {"Bitmap/Icon.ico", {32, 32}},
    };
    for (const auto& m : maps)
        QTest::newRow(m.path) << QString::fromLatin1(m.path) << m.size;
}

void BitmapsTest::fileSet()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const auto pictures = picturesByPath();
    QVERIFY2(pictures.contains(path), qPrintable(path));
    QCOMPARE(pictures.value(path).size(), size);
}

void BitmapsTest::fileSetHasNoExtras()
{
    QSet<QString> paths;
    const auto pictures = allPictures();
    for (const OutputPicture& p : pictures)
        paths.insert(p.path);
    QCOMPARE(paths.size(), pictures.size());  // no path written twice
    QCOMPARE(pictures.size(), 15 * 2 + 5 + 5 + 1);
}

void BitmapsTest::writtenBmpFilesAre24Bit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto pictures = allPictures();
    QVERIFY(writePictures(dir.path(), pictures).isEmpty());
    for (const OutputPicture& p : pictures) {
        if (!p.path.endsWith(".bmp"))
            continue;
        QFile file(dir.filePath(p.path));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(p.path));
        const QByteArray header = file.read(54);
        QVERIFY2(header.size() == 54 && header.startsWith("BM"), qPrintable(p.path));
        const auto* h = reinterpret_cast<const uchar*>(header.constData());
        QCOMPARE(qFromLittleEndian<qint32>(h + 18), p.image.width());
        QCOMPARE(qAbs(qFromLittleEndian<qint32>(h + 22)), p.image.height());
        QCOMPARE(qFromLittleEndian<quint16>(h + 28), quint16(24));
        QCOMPARE(qFromLittleEndian<quint32>(h + 30), quint32(0));  // uncompressed
        // The pixels survive the trip: compare a few against the source.
        const QImage back(file.fileName());
        const QImage source = toRgb24(p.image);
        for (const QPoint pt : {QPoint(0, 0), QPoint(source.width() / 2, source.height() / 2),
                                QPoint(source.width() - 1, source.height() - 1)})
            QCOMPARE(back.pixel(pt), source.pixel(pt));
    }
}

void BitmapsTest::writtenIconReadsBack()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writePictures(dir.path(), allPictures()).isEmpty());
    const QImage icon(dir.filePath("Bitmap/Icon.ico"), "ico");
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.hasAlphaChannel());
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);   // corner stays transparent
    QVERIFY(qAlpha(icon.pixel(16, 20)) > 0); // the microscope is there
}

void BitmapsTest::unwritableFolderReportsEveryFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString blocker = dir.filePath("not-a-folder");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const auto pictures = allPictures();
    const QStringList errors = writePictures(blocker, pictures);
    QCOMPARE(errors.size(), pictures.size());
    QVERIFY(errors.first().contains("not-a-folder"));
}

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
                QVERIFY2(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g), qPrintable(b.name));
                QVERIFY2(qRed(g) >= luma(colour.pixel(x, y)), qPrintable(b.name));
                levels.insert(qRed(g));
            }
        }
        // Faded: even the outlines are far from black. Still readable: the
        // symbol keeps several grey levels and its darkest parts stand out.
        const int darkest = *std::min_element(levels.begin(), levels.end());
        QVERIFY2(darkest >= 110, qPrintable(b.name));
        QVERIFY2(darkest < 190, qPrintable(b.name));
        QVERIFY2(levels.size() >= 12, qPrintable(b.name));
    }
}

void BitmapsTest::buttonsShowASymbol()
{
    const QImage panel = renderButton([](QPainter&) {});
    for (const ButtonPicture& b : buttonPictures()) {
        const QImage image = renderButton(b.draw);
        int changed = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                changed += image.pixel(x, y) != panel.pixel(x, y);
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
    QVERIFY(image.rect().contains(area));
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
    const QRect frame(8, 12, 40, 36);  // inside the frame's outline
    qreal sx = 0, sy = 0;
    int n = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        for (int x = frame.left(); x <= frame.right(); ++x) {
            if (isYellow(image.pixel(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    QVERIFY(n > 20);
    const QPointF sun(sx / n, sy / n);
    const QPointF centre = QRectF(frame).center();
    QCOMPARE(sun.x() > centre.x(), sunRight);
    QCOMPARE(sun.y() > centre.y(), sunBelow);
}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BitmapsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "bitmaps_test.moc"
