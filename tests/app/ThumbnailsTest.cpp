// Thumbnails: the JPEG scale chosen for a picture, the decoded thumbnail's
// size and colours, the placeholder for files that cannot be read, and a cache
// that decodes a file again only when it changed.
#include "PictureFiles.h"
#include "Thumbnails.h"
#include "Globalvar.h"
#include "UserFolders.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

using namespace mivo;

namespace {

// Makes a picture of one colour in the BGR888 layout that every saver in these tests is handed.
QImage Filled(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_BGR888);
    picture.fill(colour);
    return picture;
}

// Because this helper returns void, a failed ASSERT here leaves only this function, so the calling
// test carries on and fails later on what was not written.
void WriteBytes(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// Gives an empty array when the file cannot be opened, and the caller then takes that as the
// file's content.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// JPEG is lossy, so colours are compared channel by channel within a tolerance (12 by default)
// rather than exactly.
bool Near(QRgb a, QColor b, int tolerance = 12) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

}  // namespace

// Each expected scale is the largest reduction whose rounded-up size still covers the 128 x 96
// slot both ways. For example, 1016 / 8 = 127 is one pixel short, so 1/4 (254) is chosen. For 8000
// x 500, 500 / 8 = 62.5 rounds up to 63 high, below 96, so again 1/4 (125).
TEST(ThumbnailScale, SmallestScaleThatStillCoversTheSlot) {
    struct Case {
        int width, height;
        JpegScale scale;
    } cases[] = {
        {4000, 3000, {1, 8}},  // 12 megapixels
        {1024, 768, {1, 8}},   // exactly 128 x 96 at 1/8
        {1017, 761, {1, 8}},   // scaled sizes round up: 127.1 -> 128
        {1016, 768, {1, 4}},   // 127 wide at 1/8
        {1024, 760, {1, 4}},   // 95 high at 1/8
        {8000, 500, {1, 4}},   // a strip: the height decides
        {508, 384, {1, 2}},
        {256, 192, {1, 2}},
        {254, 192, {1, 1}},
        {100, 80, {1, 1}},     // smaller than a thumbnail
    };
    for (const Case& c : cases) {
        const JpegScale scale = ChooseJpegScale(c.width, c.height);
        EXPECT_EQ(scale, c.scale) << c.width << " x " << c.height << " gave " << scale.Num << "/" << scale.Denom;
    }
}

TEST(ThumbnailDecode, JpegIsDecodedScaledAndStretchedToTheSlot) {
    QTemporaryDir dir;
    struct Case {
        int width, height;
        JpegScale scale;
    } cases[] = {{1600, 1200, {1, 8}}, {640, 200, {1, 2}}, {100, 80, {1, 1}}};
    // The three sizes land on the 1/8, 1/2 and 1/1 scales, the last for a picture already smaller
    // than the slot.
    for (const Case& c : cases) {
        // Left half red, right half blue: a stretch keeps the halves.
        QImage picture = Filled(c.width, c.height, Qt::red);
        for (int y = 0; y < c.height; ++y)
            for (int x = c.width / 2; x < c.width; ++x) picture.setPixelColor(x, y, Qt::blue);
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(c.width));
        ASSERT_TRUE(SaveJpgFile(path, picture, 95, nullptr));

        QImage thumb;
        JpegScale used;
        ASSERT_TRUE(DecodeJpegThumbnail(path, &thumb, &used));
        EXPECT_EQ(used, c.scale) << c.width;
        EXPECT_EQ(thumb.size(), QSize(kThumbWidth, kThumbHeight));
        EXPECT_EQ(thumb.format(), QImage::Format_BGR888);
        // Columns 20 and 108 lie well inside the left and right halves of the 128-wide slot, away
        // from the blur JPEG leaves at the red-blue edge.
        EXPECT_TRUE(Near(thumb.pixel(20, 48), Qt::red)) << c.width;
        EXPECT_TRUE(Near(thumb.pixel(108, 48), Qt::blue)) << c.width;
    }
}

TEST(ThumbnailDecode, BmpIsStretchedToTheSlot) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bmp"));
    // A 300 x 50 strip has another shape than the slot, so the thumbnail must be stretched, not
    // cropped, to fill it.
    ASSERT_TRUE(SaveBmpFile(path, Filled(300, 50, Qt::green), nullptr));
    QImage thumb;
    ASSERT_TRUE(DecodeBmpThumbnail(path, &thumb));
    EXPECT_EQ(thumb.size(), QSize(kThumbWidth, kThumbHeight));
    // Bitmaps are lossless, so the tolerance shrinks to 2.
    EXPECT_TRUE(Near(thumb.pixel(64, 48), Qt::green, 2));
}

TEST(ThumbnailDecode, UnreadableFilesGiveThePlaceholder) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.jpg"));
    ASSERT_TRUE(SaveJpgFile(good, Filled(640, 480, Qt::yellow), 90, nullptr));
    const QByteArray whole = ReadBytes(good);
    QByteArray scrambled = whole;
    // Every seventh byte from a third of the way in is overwritten. The start of the file and its
    // last two bytes stay as written, so the damage lies only inside the data.
    for (qsizetype i = whole.size() / 3; i < whole.size() - 2; i += 7) scrambled[i] = char(0xFF);

    struct Case {
        const char* name;
        int kind;
        QByteArray bytes;  // null: no file at all
    } cases[] = {
        {"text.jpg", kListJpg, QByteArray("not a picture")},
        {"empty.jpg", kListJpg, QByteArray("")},
        {"truncated.jpg", kListJpg, whole.left(whole.size() / 2)},
        {"scrambled.jpg", kListJpg, scrambled},
        {"missing.jpg", kListJpg, QByteArray()},
        {"text.bmp", kListBmp, QByteArray("BM not really")},
        {"jpeg-inside.bmp", kListBmp, whole},
        {"video.avi", kListAvi, QByteArray("RIFF....AVI ")},  // a header and nothing more
    };
    ThumbnailCache cache;
    const QImage placeholder = LoadPlaceholderPicture();
    ASSERT_FALSE(placeholder.isNull());
    for (const Case& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        // A null array writes no file at all. QByteArray("") is empty but not null and writes a
        // zero-byte file, so "missing" and "empty" are two separate cases.
        if (!c.bytes.isNull()) WriteBytes(path, c.bytes);
        const Thumbnail thumb = cache.Get(path, c.kind);
        EXPECT_TRUE(thumb.Placeholder) << c.name;
        // The result must equal the placeholder picture pixel for pixel, not just carry the flag.
        EXPECT_EQ(thumb.Picture, placeholder) << c.name;
    }
    // A good file after all those still decodes (no decoder state left over).
    const Thumbnail thumb = cache.Get(good, kListJpg);
    EXPECT_FALSE(thumb.Placeholder);
    EXPECT_TRUE(Near(thumb.Picture.pixel(64, 48), Qt::yellow));
}

TEST(ThumbnailDecode, PlaceholderIsTheRecordingPicture) {
    QImage expected;
    // The placeholder must match this bitmap, found under ProgramFolder().
    ASSERT_TRUE(LoadBmpFile(ProgramFolder() + QStringLiteral("/Bitmap/ShowMap/Recording.bmp"), &expected, nullptr));
    EXPECT_EQ(LoadPlaceholderPicture(), expected);
}

TEST(ThumbnailCacheTest, DecodesAFileAgainOnlyWhenItChanged) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.jpg"));
    ASSERT_TRUE(SaveJpgFile(path, Filled(320, 240, Qt::red), 90, nullptr));
    const QString bad = dir.filePath(QStringLiteral("bad.jpg"));
    WriteBytes(bad, "damaged");

    ThumbnailCache cache;
    cache.Get(path, kListJpg);
    cache.Get(bad, kListJpg);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(cache.Get(path, kListJpg).Picture.pixel(64, 48), Qt::red));
        EXPECT_TRUE(cache.Get(bad, kListJpg).Placeholder);
    }
    // There are two decodes, one per file. The failed decode of the damaged file is cached too, so
    // asking for it again does not decode it again.
    EXPECT_EQ(cache.DecodeCount(), 2);

    // The same size but a new modification time: decoded again.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The size stays the same, so only the moved modification time can tell the cache that the
    // file changed.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    cache.Get(path, kListJpg);
    EXPECT_EQ(cache.DecodeCount(), 3);

    // Rewritten with another picture (another size): the new picture shows.
    ASSERT_TRUE(SaveJpgFile(path, Filled(320, 240, Qt::blue), 70, nullptr));
    EXPECT_TRUE(Near(cache.Get(path, kListJpg).Picture.pixel(64, 48), Qt::blue));
    EXPECT_EQ(cache.DecodeCount(), 4);

    // Forgotten (deleted from the gallery): decoded again if it comes back.
    cache.Forget(path);
    cache.Get(path, kListJpg);
    EXPECT_EQ(cache.DecodeCount(), 5);
}

TEST(ThumbnailCacheTest, LeastRecentlyUsedEntryGoesWhenFull) {
    QTemporaryDir dir;
    QStringList files;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        files.append(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(SaveJpgFile(files.last(), Filled(64, 48, Qt::gray), 90, nullptr));
    }
    ThumbnailCache cache(2);
    cache.Get(files[0], kListJpg);
    cache.Get(files[1], kListJpg);
    cache.Get(files[0], kListJpg);  // a is now more recent than b
    // Trace: a and b are decoded (2), a is a hit, and c is decoded (3). That drops b, the least
    // recently used.
    cache.Get(files[2], kListJpg);  // b goes
    EXPECT_EQ(cache.Size(), 2);
    EXPECT_EQ(cache.DecodeCount(), 3);
    cache.Get(files[0], kListJpg);
    cache.Get(files[2], kListJpg);
    EXPECT_EQ(cache.DecodeCount(), 3);
    // b was dropped, so it is decoded again, the fourth decode. a and c just before were hits.
    cache.Get(files[1], kListJpg);
    EXPECT_EQ(cache.DecodeCount(), 4);
}
