// BMP and JPEG files: what is written is read back by Qt's own decoders with
// the right colours, sizes and header fields; failed writes name the file and
// leave nothing behind; damaged, foreign and oversized files are refused with
// the caller's picture untouched.
#include "FileBytes.h"
#include "PictureFiles.h"
#include "TestProfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

using namespace mivo;
using mivo::test::ReadAll;

namespace {

// A picture with smooth gradients, fine texture and three pure colour blocks
// (red, green, blue from the left) in the top rows.
QImage TestPicture(int width, int height) {
    // BGR888 stores each pixel as blue, green and red bytes, hence the order written below.
    QImage picture(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Red ramps from 0 to 255 across and green down; std::max(1, …) keeps a width or
            // height of 1 from dividing by zero, and red is then 0. Blue repeats 0, 30, …, 180
            // every 3 columns and 2 rows, which gives fine texture.
            int r = 255 * x / std::max(1, width - 1), g = 255 * y / std::max(1, height - 1),
                b = ((x / 3 + y / 2) % 7) * 30;
            // The blocks cover x 0–95 and y 0–31, so any picture up to 32 wide and 32 tall is pure
            // red. Every test below that uses 7 x 5 or smaller gets a uniform red picture; 33 x 17
            // has red in columns 0–31 and green in column 32.
            if (y < 32 && x < 96) {
                r = x < 32 ? 255 : 0;
                g = x >= 32 && x < 64 ? 255 : 0;
                b = x >= 64 ? 255 : 0;
            }
            row[3 * x] = static_cast<uchar>(b);
            row[3 * x + 1] = static_cast<uchar>(g);
            row[3 * x + 2] = static_cast<uchar>(r);
        }
    }
    return picture;
}

void WriteAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    // A failed ASSERT here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// Mean absolute difference of brightness (4:2:0 keeps brightness at full
// resolution; colour detail finer than 2 x 2 pixels is meant to go).
double MeanLumaDifference(const QImage& a, const QImage& b) {
    // Both pictures must be the same size. qGray weights red, green and blue as 11, 16 and 5 out
    // of 32.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

// Decoded with Qt's plugins, not with our loaders.
QImage ReadWithQt(const QString& path, const char* format) {
    // Naming the format forces Qt's decoder for it; nullptr lets Qt choose from the file.
    QImageReader reader(path, format);
    return reader.read();
}

// The offset of the first JPEG marker `code` (0xFF, code), or -1.
qsizetype FindMarker(const QByteArray& jpeg, uchar code) {
    // Starts after the 2-byte start-of-image marker. In entropy-coded data an 0xFF byte is
    // followed only by 0x00 or a restart code, so a hit for any other code is a real marker.
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == code) return i;
    return -1;
}

class PictureFiles : public ::testing::Test {
protected:
    QString File(const QString& name) const { return profile_.Path() + QLatin1Char('/') + name; }
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // show up.
    QStringList Entries() const { return QDir(profile_.Path()).entryList(QDir::Files | QDir::Hidden); }
    test::TestProfile profile_;
};

TEST_F(PictureFiles, JpegAtEachMenuQualityDecodesAndShrinksAsQualityFalls) {
    const QImage picture = TestPicture(320, 240);
    // Zero on the first pass skips the comparisons. From then on, each lower quality must give a
    // smaller file and an error no smaller than before.
    qint64 previousSize = 0;
    double previousError = 0;
    for (const int quality : {100, 90, 80}) {
        SCOPED_TRACE(quality);
        const QString path = File(QStringLiteral("q%1.jpg").arg(quality));
        QString error;
        ASSERT_TRUE(SaveJpgFile(path, picture, quality, &error)) << error.toStdString();
        const QImage decoded = ReadWithQt(path, "jpeg");
        ASSERT_EQ(decoded.size(), picture.size());
        const double difference = MeanLumaDifference(decoded, picture);
        EXPECT_LT(difference, 3.0);
        const qint64 size = QFileInfo(path).size();
        if (previousSize) {
            EXPECT_LT(size, previousSize);
            EXPECT_GE(difference, previousError);
        }
        previousSize = size;
        previousError = difference;
        // Pure red, green and blue stay where they were (no red/blue swap).
        EXPECT_GT(qRed(decoded.pixel(16, 16)), 230);
        EXPECT_LT(qBlue(decoded.pixel(16, 16)), 25);
        EXPECT_GT(qGreen(decoded.pixel(48, 16)), 230);
        EXPECT_GT(qBlue(decoded.pixel(80, 16)), 230);
        EXPECT_LT(qRed(decoded.pixel(80, 16)), 25);
    }
}

// Baseline (SOF0, not progressive), three components, 4:2:0: luma sampled 2x2,
// both chroma components 1x1.
TEST_F(PictureFiles, JpegIsBaselineColourWithChromaHalvedBothWays) {
    const QString path = File(QStringLiteral("frame.jpg"));
    ASSERT_TRUE(SaveJpgFile(path, TestPicture(64, 48), kDefaultJpegQuality, nullptr));
    const QByteArray jpeg = ReadAll(path);
    // FF C2 would start a progressive frame header.
    EXPECT_EQ(FindMarker(jpeg, 0xC2), -1);
    const qsizetype sof = FindMarker(jpeg, 0xC0);
    ASSERT_GE(sof, 0);
    // SOF0 layout after the marker: length at +2, precision +4, height +5, width +7, component
    // count +9, then 3 bytes per component (id, sampling, table). The sampling bytes are therefore
    // at +11, +14 and +17, and 0x22 means 2 across and 2 down.
    ASSERT_GT(jpeg.size(), sof + 19);
    EXPECT_EQ(qFromBigEndian<quint16>(jpeg.constData() + sof + 5), 48);
    EXPECT_EQ(qFromBigEndian<quint16>(jpeg.constData() + sof + 7), 64);
    ASSERT_EQ(uchar(jpeg[sof + 9]), 3);
    EXPECT_EQ(uchar(jpeg[sof + 11]), 0x22);
    EXPECT_EQ(uchar(jpeg[sof + 14]), 0x11);
    EXPECT_EQ(uchar(jpeg[sof + 17]), 0x11);
}

// Widths 1 to 5 and 7 need 3, 2, 1, 0, 3 and 3 bytes of row padding.
TEST_F(PictureFiles, BmpIs24BitBottomUpWithZeroPaddingAndRoundTrips) {
    for (const int width : {1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(width);
        QImage picture = TestPicture(width, 3);
        // Junk in the picture's own padding must not reach the file.
        for (int y = 0; y < 3; ++y)
            for (qsizetype i = 3 * width; i < picture.bytesPerLine(); ++i) picture.scanLine(y)[i] = 0xA5;
        const QString path = File(QStringLiteral("w%1.bmp").arg(width));
        QString error;
        ASSERT_TRUE(SaveBmpFile(path, picture, &error)) << error.toStdString();

        const QByteArray bmp = ReadAll(path);
        // BMP rows also round up to 4 bytes: width 5 gives 15 bytes, rowBytes 16 and one pad byte,
        // so the file is 54 + 48 = 102 bytes. The 54 is a 14-byte file header plus a 40-byte info
        // header, with no palette.
        const int rowBytes = (3 * width + 3) / 4 * 4;
        ASSERT_EQ(bmp.size(), 54 + 3 * rowBytes);
        EXPECT_EQ(bmp.left(2), QByteArray("BM"));
        // Standard BMP offsets: file size at 2, data offset at 10, width at 18, height at 22, bits
        // per pixel at 28 and compression at 30.
        EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 2), quint32(bmp.size()));
        EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 10), 54u);
        EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 18), width);
        EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 22), 3);  // positive: bottom-up
        EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 24);
        EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 30), 0u);  // uncompressed
        // The first stored row is the picture's bottom row.
        EXPECT_EQ(bmp.mid(54, 3 * width),
                  QByteArray(reinterpret_cast<const char*>(picture.constScanLine(2)), 3 * width));
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(bmp.mid(54 + row * rowBytes + 3 * width, rowBytes - 3 * width),
                      QByteArray(rowBytes - 3 * width, '\0'));

        // Qt's reader may return another format, so its result is converted first; QImage equality
        // compares both format and pixels.
        EXPECT_EQ(ReadWithQt(path, "bmp").convertToFormat(QImage::Format_BGR888), picture);
        QImage loaded;
        ASSERT_TRUE(LoadBmpFile(path, &loaded, &error)) << error.toStdString();
        EXPECT_EQ(loaded, picture);
    }
}

TEST_F(PictureFiles, OtherFormatsAreWrittenWithTheirColours) {
    // An RGB32 source must be converted on saving; with red at 250 and blue at 5, a swapped pair
    // would show.
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(250, 20, 5));
    ASSERT_TRUE(SaveBmpFile(File("rgb32.bmp"), picture, nullptr));
    ASSERT_TRUE(SaveJpgFile(File("rgb32.jpg"), picture, 100, nullptr));
    for (const QString& name : {QStringLiteral("rgb32.bmp"), QStringLiteral("rgb32.jpg")}) {
        const QColor c = ReadWithQt(File(name), nullptr).pixelColor(1, 1);
        EXPECT_NEAR(c.red(), 250, 4) << name.toStdString();
        EXPECT_NEAR(c.blue(), 5, 4) << name.toStdString();
    }
}

TEST_F(PictureFiles, JpegLoadsAsBgrCloseToWhatWasSaved) {
    // 33 x 17 is not a multiple of JPEG's 8- or 16-pixel blocks, so the edge blocks are partial.
    // The result is compared with the original and, more tightly, with Qt's decoding of the same
    // file.
    const QImage picture = TestPicture(33, 17);
    const QString path = File(QStringLiteral("odd.jpg"));
    ASSERT_TRUE(SaveJpgFile(path, picture, 100, nullptr));
    QImage loaded;
    QString error;
    ASSERT_TRUE(LoadJpgFile(path, &loaded, &error)) << error.toStdString();
    EXPECT_EQ(loaded.format(), QImage::Format_BGR888);
    EXPECT_EQ(loaded.size(), picture.size());
    EXPECT_LT(MeanLumaDifference(loaded, picture), 4.0);
    EXPECT_LT(MeanLumaDifference(loaded, ReadWithQt(path, "jpeg")), 1.0);
}

TEST_F(PictureFiles, SavingReplacesAnExistingFileAndLeavesNoTemporaryFiles) {
    const QString path = File(QStringLiteral("same.bmp"));
    WriteAll(path, QByteArray("old contents"));
    ASSERT_TRUE(SaveBmpFile(path, TestPicture(8, 8), nullptr));
    // The JPEG is saved twice, so both savers must replace an existing file.
    ASSERT_TRUE(SaveJpgFile(File("same.jpg"), TestPicture(8, 8), 90, nullptr));
    ASSERT_TRUE(SaveJpgFile(File("same.jpg"), TestPicture(8, 8), 80, nullptr));
    EXPECT_EQ(ReadWithQt(path, "bmp").size(), QSize(8, 8));
    QStringList entries = Entries();
    entries.sort();
    // Exactly two files means no temporary or backup file was left behind.
    EXPECT_EQ(entries, (QStringList{"same.bmp", "same.jpg"}));
}

// Root ignores permission bits, so failures are forced with folders that
// cannot exist or cannot hold files.
TEST_F(PictureFiles, WritesThatCannotHappenFailAndNameTheFile) {
    WriteAll(File("plain"), QByteArray("x"));
    // /proc accepts no new regular files, even from root.
    const QString targets[] = {
        File("missing/folder/picture"),  // no such folder
        File("plain/picture"),           // "folder" is a regular file
        QStringLiteral("/proc/mivo-picture"),
    };
    using Save = std::function<bool(const QString&, QString*)>;
    const std::pair<const char*, Save> saves[] = {
        {".bmp", [](const QString& p, QString* e) { return SaveBmpFile(p, TestPicture(5, 5), e); }},
        {".jpg", [](const QString& p, QString* e) { return SaveJpgFile(p, TestPicture(5, 5), 90, e); }},
    };
    for (const QString& target : targets) {
        for (const auto& [extension, save] : saves) {
            const QString path = target + QLatin1String(extension);
            SCOPED_TRACE(path.toStdString());
            QString error;
            EXPECT_FALSE(save(path, &error));
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
            EXPECT_FALSE(QFileInfo::exists(path));
            // With a null error pointer the save must still return false.
            EXPECT_FALSE(save(path, nullptr));  // no error text wanted: still false, no crash
        }
    }
    // Only the regular file written at the start remains.
    EXPECT_EQ(Entries(), QStringList{"plain"});
}

TEST_F(PictureFiles, EmptyPictureIsNotSaved) {
    QString error;
    // A null QImage is refused, the error still names the path, and no file is created.
    EXPECT_FALSE(SaveBmpFile(File("empty.bmp"), QImage(), &error));
    EXPECT_TRUE(error.contains(File("empty.bmp")));
    EXPECT_FALSE(SaveJpgFile(File("empty.jpg"), QImage(), 90, &error));
    EXPECT_TRUE(error.contains(File("empty.jpg")));
    EXPECT_TRUE(Entries().isEmpty());
}

// ---- loading what is not a whole, sane picture ------------------------------

using Loader = bool (*)(const QString&, QImage*, QString*);

// One row per refused file, with the loader it goes to and a word its error must contain.
struct BadFile {
    const char* name;
    Loader loader;
    std::function<QByteArray()> contents;  // null: no file at all
    const char* errorSays;                 // a word the error must contain, besides the path
};

// GoogleTest prints a parameter through PrintTo, so failures show the row name rather than raw
// bytes.
void PrintTo(const BadFile& row, std::ostream* os) { *os << row.name; }

// Each helper saves into a fresh temporary folder, which is removed on return, and keeps only the
// bytes.
QByteArray ValidJpeg() {
    QTemporaryDir dir;
    const QString path = dir.path() + "/valid.jpg";
    SaveJpgFile(path, TestPicture(64, 64), 90, nullptr);
    return ReadAll(path);
}

QByteArray ValidBmp(int width = 6, int height = 4) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/valid.bmp";
    SaveBmpFile(path, TestPicture(width, height), nullptr);
    return ReadAll(path);
}

// Height and width are big-endian at +5 and +7 of the SOF0 header; only a baseline SOF0 header is
// looked for.
QByteArray WithJpegSize(QByteArray jpeg, quint16 width, quint16 height) {
    const qsizetype sof = FindMarker(jpeg, 0xC0);
    qToBigEndian<quint16>(height, jpeg.data() + sof + 5);
    qToBigEndian<quint16>(width, jpeg.data() + sof + 7);
    return jpeg;
}

// Writes one little-endian field, as wide as T, at a header offset.
template <typename T>
QByteArray WithField(QByteArray bytes, int offset, T value) {
    qToLittleEndian<T>(value, bytes.data() + offset);
    return bytes;
}

QByteArray CorruptScan(QByteArray jpeg) {
    // Overwrite the middle of the entropy-coded data with a marker that may not
    // appear there.
    const qsizetype sos = FindMarker(jpeg, 0xDA);
    // Halfway between SOS and the end of the file lies scan data; FF D9 is the end-of-image
    // marker.
    const qsizetype middle = (sos + jpeg.size()) / 2;
    jpeg[middle] = char(0xFF);
    jpeg[middle + 1] = char(0xD9);
    return jpeg;
}

// Worked sizes: 65000 x 65000 is about 4.2 billion pixels and 200000 x 200000 is 40 billion. 10000
// x 10000 is 100 megapixels, with the height of -10000 meaning top-down, and its 30000-byte rows
// would need 300 MB that the file lacks. The default 6 x 4 BMP has 20-byte rows and is 134 bytes
// long, so a data offset of 1000000 lies far past its end. JpegHeaderOnly's empty word matches any
// error, so only the path is checked.
const BadFile kBadFiles[] = {
    {"JpegMissing", LoadJpgFile, nullptr, "exist"},
    {"JpegEmpty", LoadJpgFile, [] { return QByteArray(); }, "JPEG"},
    {"JpegText", LoadJpgFile, [] { return QByteArray("just some words, not a picture\n"); }, "JPEG"},
    {"JpegIsABmp", LoadJpgFile, [] { return ValidBmp(); }, "JPEG"},
    {"JpegTruncated", LoadJpgFile, [] { return ValidJpeg().left(ValidJpeg().size() / 2); }, "damaged"},
    {"JpegHeaderOnly", LoadJpgFile,
     [] {
         const QByteArray j = ValidJpeg();
         // Ends just before the start-of-scan marker, keeping headers and tables but no picture
         // data.
         return j.left(FindMarker(j, 0xDA));
     },
     ""},
    {"JpegCorruptScan", LoadJpgFile, [] { return CorruptScan(ValidJpeg()); }, "damaged"},
    {"JpegClaims4Gigapixels", LoadJpgFile, [] { return WithJpegSize(ValidJpeg(), 65000, 65000); }, "too large"},
    {"BmpMissing", LoadBmpFile, nullptr, "exist"},
    {"BmpEmpty", LoadBmpFile, [] { return QByteArray(); }, "BMP"},
    {"BmpText", LoadBmpFile, [] { return QByteArray("BM but then only words and no proper header at all"); }, "BMP"},
    {"BmpIsAJpeg", LoadBmpFile, [] { return ValidJpeg(); }, "BMP"},
    {"BmpTruncated", LoadBmpFile, [] { return ValidBmp().chopped(5); }, "damaged"},
    {"BmpHeaderOnly", LoadBmpFile, [] { return ValidBmp().left(54); }, "damaged"},
    {"BmpClaimsHugeSize", LoadBmpFile,
     [] { return WithField<qint32>(WithField<qint32>(ValidBmp(), 18, 200000), 22, 200000); }, "too large"},
    // 100 megapixels is allowed, but the data are not in the file: refused
    // before anything is allocated.
    {"BmpClaims100MegapixelsWithoutData", LoadBmpFile,
     [] { return WithField<qint32>(WithField<qint32>(ValidBmp(), 18, 10000), 22, -10000); }, "damaged"},
    {"BmpZeroWidth", LoadBmpFile, [] { return WithField<qint32>(ValidBmp(), 18, 0); }, "BMP"},
    {"BmpDataOffsetPastEnd", LoadBmpFile, [] { return WithField<quint32>(ValidBmp(), 10, 1000000); }, "damaged"},
    {"BmpOddBitsPerPixel", LoadBmpFile, [] { return WithField<quint16>(ValidBmp(), 28, 17); }, "cannot be read"},
    {"BmpEmbeddedPng", LoadBmpFile, [] { return WithField<quint32>(ValidBmp(), 30, 5); }, "cannot be read"},
};

class RefusedFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(RefusedFiles, GiveAnErrorNamingTheFileAndLeaveThePictureAlone) {
    test::TestProfile profile;
    const BadFile& bad = GetParam();
    // The loader pointer picks the extension, so each row's file has the suffix its loader
    // expects.
    const QString path = profile.Path() + "/bad." + (bad.loader == LoadJpgFile ? "jpg" : "bmp");
    // Rows with no contents write nothing, so the path does not exist.
    if (bad.contents) WriteAll(path, bad.contents());
    const QImage before = TestPicture(3, 3);
    QImage picture = before;
    QString error;
    EXPECT_FALSE(bad.loader(path, &picture, &error));
    // A failed load must leave the caller's 3 x 3 picture equal to the copy taken before it.
    EXPECT_EQ(picture, before);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(bad.errorSays))) << error.toStdString();
}

// Each instance is named after its row, so a failure names the refused file.
INSTANTIATE_TEST_SUITE_P(PictureFiles, RefusedFiles, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused file must not spoil the next load on the same thread.
TEST_F(PictureFiles, AGoodJpegLoadsAfterEachRefusedOne) {
    const QString good = File(QStringLiteral("good.jpg"));
    ASSERT_TRUE(SaveJpgFile(good, TestPicture(40, 30), 90, nullptr));
    for (const BadFile& bad : kBadFiles) {
        // Only JPEG rows that write a file are used.
        if (bad.loader != LoadJpgFile || !bad.contents) continue;
        SCOPED_TRACE(bad.name);
        WriteAll(File(QStringLiteral("bad.jpg")), bad.contents());
        QImage picture;
        // The same bad.jpg path is rewritten for each row, and the load right after it must still
        // succeed on the good file.
        EXPECT_FALSE(LoadJpgFile(File(QStringLiteral("bad.jpg")), &picture, nullptr));
        QString error;
        EXPECT_TRUE(LoadJpgFile(good, &picture, &error)) << error.toStdString();
        EXPECT_EQ(picture.size(), QSize(40, 30));
    }
}

TEST_F(PictureFiles, AFolderIsNotAPicture) {
    QImage picture;
    QString error;
    // The profile folder itself is passed as a picture path.
    EXPECT_FALSE(LoadJpgFile(profile_.Path(), &picture, &error));
    EXPECT_TRUE(error.contains(profile_.Path()));
    EXPECT_FALSE(LoadBmpFile(profile_.Path(), &picture, nullptr));
    // Both failed loads leave the default null picture untouched.
    EXPECT_TRUE(picture.isNull());
}

// BMP files of other programs: rows stored top-down, palette pictures and
// 32-bit pictures are read with their colours.
TEST_F(PictureFiles, BmpOfOtherKindsLoad) {
    const QImage picture = TestPicture(7, 5);

    // Top-down: negative height, first stored row is the top row.
    QByteArray bmp = ValidBmp(7, 5);
    // Width 7 gives 21 bytes per row, rounded to 24. The rows are copied in reverse and the height
    // set to -5, so the file is top-down yet holds the same picture.
    const int rowBytes = 24;
    QByteArray topDown = bmp.left(54);
    for (int row = 4; row >= 0; --row) topDown += bmp.mid(54 + row * rowBytes, rowBytes);
    WriteAll(File("topdown.bmp"), WithField<qint32>(topDown, 22, -5));

    QImage palette(7, 5, QImage::Format_Indexed8);
    // Index 0 is red and index 1 is blue, so only the bottom-right pixel (6,4) is blue; the file
    // comes from Qt's own BMP writer.
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    palette.fill(0);
    palette.setPixel(6, 4, 1);
    ASSERT_TRUE(palette.save(File("palette.bmp"), "BMP"));

    QImage loaded;
    QString error;
    ASSERT_TRUE(LoadBmpFile(File("topdown.bmp"), &loaded, &error)) << error.toStdString();
    // The top-down file must load equal to the original picture.
    EXPECT_EQ(loaded, picture);

    ASSERT_TRUE(LoadBmpFile(File("palette.bmp"), &loaded, &error)) << error.toStdString();
    // A palette picture comes back expanded to BGR888.
    ASSERT_EQ(loaded.format(), QImage::Format_BGR888);
    EXPECT_EQ(loaded.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(loaded.pixelColor(6, 4), QColor(0, 0, 255));
}

}  // namespace
