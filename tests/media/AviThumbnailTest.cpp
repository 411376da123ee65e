// The gallery's AVI thumbnails: frame 8 of a readable file, stretched to the
// slot; the placeholder for a file without a frame 8.
#include "AviFixtures.h"
#include "AviFrameReader.h"
#include "Globalvar.h"
#include "Thumbnails.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace mivo;
using namespace mivo::test;

TEST(AviThumbnail, FrameEightOrThePlaceholder) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("Video_1.avi"));
    const QString short_ = dir.filePath(QStringLiteral("Video_2.avi"));
    QString error;
    ASSERT_TRUE(WriteAvi(good, {AviCodec::Mjpeg, 640, 480, 30, 1, 10}, &error)) << error.toStdString();
    ASSERT_TRUE(WriteAvi(short_, {AviCodec::Mjpeg, 640, 480, 30, 1, 8}, &error)) << error.toStdString();

    ThumbnailCache cache;
    const Thumbnail thumb = cache.Get(good, kListAvi);
    EXPECT_FALSE(thumb.Placeholder);
    EXPECT_EQ(thumb.Picture.size(), QSize(kThumbWidth, kThumbHeight));
    EXPECT_EQ(thumb.Picture.format(), QImage::Format_BGR888);
    EXPECT_TRUE(Near(thumb.Picture.pixel(64, 20), TopColour(kAviStillFrame), 8));
    EXPECT_TRUE(Near(thumb.Picture.pixel(64, 76), BottomColour(kAviStillFrame), 8));

    const Thumbnail placeholder = cache.Get(short_, kListAvi);
    EXPECT_TRUE(placeholder.Placeholder);
    EXPECT_EQ(placeholder.Picture, LoadPlaceholderPicture());
}

// A recording an earlier run left without its index is only read by the
// gallery, the program's own ("Video_") file as much as any other: another
// copy of the program may still be writing it, and mending belongs to the
// start-up, which knows whose recording it is.
TEST(AviThumbnail, AnUnfinishedRecordingIsOnlyReadWhenListed) {
    QTemporaryDir dir;
    const QString complete = dir.filePath(QStringLiteral("complete.avi"));
    QString error;
    ASSERT_TRUE(WriteAvi(complete, {AviCodec::Mjpeg, 160, 120, 25, 1, 10}, &error)) << error.toStdString();
    // What a killed recording leaves: no index, frame counts 0.
    QByteArray unfinished = ReadFileBytes(complete);
    unfinished.truncate(unfinished.lastIndexOf("idx1"));
    for (const char* field : {"avih", "strh"}) {
        const qsizetype at = unfinished.indexOf(field) + 8 + (QByteArray(field) == "avih" ? 16 : 32);
        unfinished.replace(at, 4, QByteArray(4, '\0'));
    }
    const QString own = dir.filePath(QStringLiteral("Video_20240101120000.avi"));
    const QString foreign = dir.filePath(QStringLiteral("clip.avi"));
    ASSERT_TRUE(WriteFileBytes(own, unfinished));
    ASSERT_TRUE(WriteFileBytes(foreign, unfinished));

    ThumbnailCache cache;
    for (const QString& path : {own, foreign}) {
        SCOPED_TRACE(path.toStdString());
        cache.Get(path, kListAvi);
        EXPECT_EQ(ReadFileBytes(path), unfinished);
    }
}
