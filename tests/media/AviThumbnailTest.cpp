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
