// A time-lapse series with the clock driven by the test: the schedule, the
// names and the count, the video assembled at the end (its frame count and
// its frames in order), a full disk and an unplugged camera in the middle of
// a series, a missing frame, a late poll and a failed write.
#include "AviFrameReader.h"
#include "AviHeaders.h"
#include "PictureFiles.h"
#include "TimeLapse.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace mivo;

namespace {

// Fixed wall-clock start; the names below carry its time of day as 093000, and each picture adds
// its offset to it.
const QDateTime kStart(QDate(2026, 12, 13), QTime(9, 30, 0));
// 2^40 bytes reported free, far more than any series here writes, so the disk check only matters
// where a test lowers freeSpace.
constexpr std::int64_t kPlenty = std::int64_t{1} << 40;

// Pictures told apart by colour (BGR order in memory, as the camera gives them).
QImage Solid(QColor colour, QSize size = {64, 48}) {
    QImage picture(size, QImage::Format_BGR888);
    picture.fill(colour);
    return picture;
}

// Tests move `now` and poll instead of waiting; the fixture's lapse reads that clock, the two
// temporary folders and the reported free space.
class TimeLapseTest : public ::testing::Test {
protected:
    // The callbacks give elapsed milliseconds from `now`, the wall clock as kStart plus `now`, and
    // freeSpace for any folder. Each reads the member when called, so a test's change takes effect
    // at the next poll.
    TimeLapseTest()
        : lapse([this] { return now; }, [this] { return kStart.addMSecs(now); },
                [this](const QString&) { return freeSpace; }) {}

    // Aims a plan at the fixture's folders; tests set Type, MakeVideo and VideoRate themselves
    // where they matter.
    TimeLapsePlan Plan(qint64 interval_ms, int count) const {
        TimeLapsePlan plan;
        plan.Interval_ms = interval_ms;
        plan.Count = count;
        plan.PictureFolder = pictures.path();
        plan.VideoFolder = videos.path();
        return plan;
    }
    // Polls at `at` with a picture of `colour` on offer.
    QString PollAt(qint64 at, QColor colour = Qt::gray) {
        // Both clocks move before the poll, so the lapse sees one moment in each.
        now = at;
        // Poll is handed a function giving the current frame; it returns the written file's path,
        // or an empty string when nothing was taken.
        return lapse.Poll([&] { return Solid(colour); });
    }

    QTemporaryDir pictures, videos;
    qint64 now = 0;
    std::int64_t freeSpace = kPlenty;
    TimeLapse lapse;
};

TEST_F(TimeLapseTest, SeriesTakesItsPicturesOnScheduleAndAssemblesThemIntoAVideo) {
    TimeLapsePlan plan = Plan(2000, 3);
    plan.MakeVideo = true;
    plan.VideoRate = 5;
    ASSERT_TRUE(lapse.Start(plan));
    const QString first = PollAt(0, Qt::red);
    // Names hold the type, the time of the shot and a running number: the picture at 2000 ms
    // carries 093002, and a count of 3 still gets four digits.
    EXPECT_EQ(first, pictures.path() + QStringLiteral("/Jpg_20261213093000_0001.jpg"));
    EXPECT_EQ(lapse.NextDue_ms(), 2000);
    EXPECT_TRUE(PollAt(1999).isEmpty()) << "not due yet";
    EXPECT_EQ(PollAt(2000, Qt::green), pictures.path() + QStringLiteral("/Jpg_20261213093002_0002.jpg"));
    EXPECT_EQ(lapse.Current(), TimeLapse::State::Running);
    EXPECT_EQ(PollAt(4000, Qt::blue), pictures.path() + QStringLiteral("/Jpg_20261213093004_0003.jpg"));
    EXPECT_EQ(lapse.Current(), TimeLapse::State::Finished);
    EXPECT_TRUE(PollAt(6000).isEmpty()) << "a finished series takes nothing more";
    EXPECT_EQ(lapse.Taken(), 3);
    for (const QString& file : lapse.Files()) {
        QImage back;
        EXPECT_TRUE(LoadJpgFile(file, &back, nullptr)) << file.toStdString();
        EXPECT_EQ(back.size(), QSize(64, 48));
    }

    // The video is named after the series' start and holds the three pictures as frames at the
    // planned 5 a second.
    const QString video = lapse.AssembleVideo();
    ASSERT_FALSE(video.isEmpty()) << lapse.VideoError().toStdString();
    EXPECT_EQ(video, videos.path() + QStringLiteral("/Video_20261213093000.avi"));
    AviStreamInfo info;
    ASSERT_TRUE(ReadAviHeaders(video, &info));
    EXPECT_EQ(info.FrameCount, 3);
    EXPECT_DOUBLE_EQ(info.FrameRate, 5);
    EXPECT_EQ(QSize(info.Width, info.Height), QSize(64, 48));
    // The frames are the pictures, in the order taken.
    const QColor expected[] = {Qt::red, Qt::green, Qt::blue};
    for (unsigned i = 0; i < 3; ++i) {
        // A fresh reader for each frame; the tolerance of 24 allows for the lossy JPEG pictures.
        AviFrameReader reader;
        QImage frame;
        ASSERT_TRUE(reader.GetAviFrame(video, &frame, i)) << reader.LastError().toStdString();
        const QColor got = frame.pixelColor(32, 24);
        EXPECT_NEAR(got.red(), expected[i].red(), 24) << "frame " << i;
        EXPECT_NEAR(got.green(), expected[i].green(), 24) << "frame " << i;
        EXPECT_NEAR(got.blue(), expected[i].blue(), 24) << "frame " << i;
    }
}

TEST_F(TimeLapseTest, BmpSeriesWritesBitmapsAndStillMakesAVideo) {
    TimeLapsePlan plan = Plan(500, 2);
    plan.Type = PictureType::Bmp;
    plan.MakeVideo = true;
    ASSERT_TRUE(lapse.Start(plan));
    // At 500 ms apart both shots fall in the same second, so both names carry 093000 and only the
    // running number tells them apart.
    EXPECT_TRUE(PollAt(0, Qt::red).endsWith(QStringLiteral("/Bmp_20261213093000_0001.bmp")));
    EXPECT_TRUE(PollAt(500, Qt::blue).endsWith(QStringLiteral("/Bmp_20261213093000_0002.bmp")));
    QImage back;
    ASSERT_TRUE(LoadBmpFile(lapse.Files().at(1), &back, nullptr));
    EXPECT_EQ(back.pixelColor(5, 5), QColor(Qt::blue)) << "a bitmap keeps the picture exactly";
    const QString video = lapse.AssembleVideo();
    ASSERT_FALSE(video.isEmpty()) << lapse.VideoError().toStdString();
    AviStreamInfo info;
    ASSERT_TRUE(ReadAviHeaders(video, &info));
    EXPECT_EQ(info.FrameCount, 2);
    AviFrameReader reader;
    QImage frame;
    ASSERT_TRUE(reader.GetAviFrame(video, &frame, 1)) << reader.LastError().toStdString();
    EXPECT_GT(frame.pixelColor(32, 24).blue(), 200);
}

// The table fixes the limits. An interval may run from 500 ms to one day inclusive, and a count
// must be above zero unless a duration is given. A video rate of 0 or 61 is refused, while 25 is
// accepted.
TEST_F(TimeLapseTest, PlansOutsideTheLimitsAreRefused) {
    QTemporaryDir folder;
    const struct {
        const char* name;
        qint64 interval_ms;
        int count;
        qint64 duration_ms;
        bool video;
        double rate;
        const char* why;  // empty: the plan runs
        int pictures;
    } cases[] = {
        {"half a second", 500, 5, 0, false, 10, "", 5},
        {"under half a second", 499, 5, 0, false, 10, "TimeLapseBadInterval_Txt", 5},
        {"a day", 24 * 3600 * 1000, 2, 0, false, 10, "", 2},
        {"over a day", 24 * 3600 * 1000 + 1, 2, 0, false, 10, "TimeLapseBadInterval_Txt", 2},
        {"no pictures", 1000, 0, 0, false, 10, "TimeLapseBadCount_Txt", 0},
        {"negative count", 1000, -3, 0, false, 10, "TimeLapseBadCount_Txt", -3},
        {"a minute every ten seconds", 10'000, 0, 60'000, false, 10, "", 7},
        {"duration under one interval", 10'000, 0, 9'999, false, 10, "", 1},
        {"video at 0 frames a second", 1000, 3, 0, true, 0, "TimeLapseBadRate_Txt", 3},
        {"video at 61 frames a second", 1000, 3, 0, true, 61, "TimeLapseBadRate_Txt", 3},
        {"video at 25 frames a second", 1000, 3, 0, true, 25, "", 3},
    };
    for (const auto& c : cases) {
        TimeLapsePlan plan;
        plan.Interval_ms = c.interval_ms;
        plan.Count = c.count;
        plan.Duration_ms = c.duration_ms;
        plan.MakeVideo = c.video;
        plan.VideoRate = c.rate;
        plan.PictureFolder = plan.VideoFolder = folder.path();
        // CheckTimeLapsePlan returns the text key naming why a plan is refused, or an empty string
        // for a plan that may run.
        EXPECT_EQ(CheckTimeLapsePlan(plan), QLatin1String(c.why)) << c.name;
        // A duration sets the count: 60 000 / 10 000 is 6 intervals, so 7 pictures counting the
        // one at the start. 9 999 ms under a 10 000 ms interval still gives that first picture. A
        // negative count is left out of this check.
        if (c.count >= 0) {
            EXPECT_EQ(PlannedPictures(plan), c.pictures) << c.name;
        }
        // Constant clocks and no free-space callback suffice, since only whether Start accepts the
        // plan is checked.
        TimeLapse lapse([] { return 0; }, [] { return kStart; }, nullptr);
        // Start accepts exactly the plans with an empty reason.
        EXPECT_EQ(lapse.Start(plan), !*c.why) << c.name;
    }
    // A default plan pointed at a folder that does not exist is refused for the folder.
    TimeLapsePlan gone;
    gone.PictureFolder = folder.path() + QStringLiteral("/missing");
    EXPECT_EQ(CheckTimeLapsePlan(gone), QStringLiteral("TimeLapseNoFolder_Txt"));
}

TEST_F(TimeLapseTest, RunningNumberIsWideEnoughForTheWholeSeries) {
    TimeLapsePlan plan = Plan(1000, 12000);
    auto none = [](const QString&) { return false; };
    // The running number gets as many digits as the planned count needs, with at least four. 12000
    // needs five, so picture 7 becomes 00007, while a count of 10 gives 0007.
    EXPECT_TRUE(TimeLapsePictureFile(plan, kStart, 7, 12000, none).endsWith(QStringLiteral("_00007.jpg")));
    EXPECT_TRUE(TimeLapsePictureFile(plan, kStart, 7, 10, none).endsWith(QStringLiteral("_0007.jpg")));
    // A name already on disk is never written over.
    const QString taken = TimeLapsePictureFile(plan, kStart, 1, 10, none);
    // The callback says which names exist already; when the plain name is taken, _2 goes before
    // the extension.
    EXPECT_EQ(TimeLapsePictureFile(plan, kStart, 1, 10, [&](const QString& p) { return p == taken; }),
              pictures.path() + QStringLiteral("/Jpg_20261213093000_0001_2.jpg"));
}

TEST_F(TimeLapseTest, FullDiskEndsTheSeriesAndKeepsWhatWasTaken) {
    TimeLapsePlan plan = Plan(1000, 10);
    plan.MakeVideo = true;
    ASSERT_TRUE(lapse.Start(plan));
    ASSERT_FALSE(PollAt(0).isEmpty());
    ASSERT_FALSE(PollAt(1000).isEmpty());
    // 1 MiB is below kLapseDiskReserve_bytes, so the next poll is refused and leaves no file
    // behind.
    freeSpace = 1024 * 1024;  // less than the reserve
    EXPECT_TRUE(PollAt(2000).isEmpty());
    EXPECT_EQ(lapse.Current(), TimeLapse::State::DiskFull);
    // Unlike a pause, DiskFull ends the series, so it is no longer active.
    EXPECT_FALSE(lapse.Active());
    EXPECT_EQ(lapse.Taken(), 2);
    for (const QString& file : lapse.Files()) {
        QImage back;
        EXPECT_TRUE(LoadJpgFile(file, &back, nullptr)) << "a picture taken before the disk filled is whole";
    }
    EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files).size(), 2) << "nothing half-written is left";
    EXPECT_TRUE(lapse.AssembleVideo().isEmpty()) << "no video is started on a full disk";
    EXPECT_TRUE(QDir(videos.path()).isEmpty());
}

TEST_F(TimeLapseTest, RoomForTheVideoCountsWhenItGoesToTheSameDisk) {
    // 64 x 48 x 3 = 9216 bytes a raw picture (10 KB with headroom): with the
    // video asked for, about half of what the bitmaps took (as JPEG) is
    // needed again at the end, so the room runs out one picture earlier.
    TimeLapsePlan plan = Plan(1000, 100);
    plan.Type = PictureType::Bmp;
    plan.MakeVideo = true;
    ASSERT_TRUE(lapse.Start(plan));
    // The callback reports this same figure at every poll, so the refusal at 2000 ms comes from
    // the room the lapse sets aside for its own pictures and the video to come.
    freeSpace = kLapseDiskReserve_bytes + 20'000;
    EXPECT_FALSE(PollAt(0).isEmpty());
    EXPECT_FALSE(PollAt(1000).isEmpty());
    EXPECT_TRUE(PollAt(2000).isEmpty()) << "the video of what was taken would no longer fit";
    EXPECT_EQ(lapse.Current(), TimeLapse::State::DiskFull);
}

TEST_F(TimeLapseTest, UnpluggedCameraPausesTheSeriesAndItsReturnResumesIt) {
    ASSERT_TRUE(lapse.Start(Plan(2000, 3)));
    ASSERT_FALSE(PollAt(0).isEmpty());
    now = 500;
    // Lost half a second after the first picture: the series pauses, yet Active still reports it
    // as going.
    lapse.CameraLost();
    EXPECT_EQ(lapse.Current(), TimeLapse::State::Paused);
    EXPECT_TRUE(lapse.Active());
    EXPECT_TRUE(PollAt(2000).isEmpty()) << "nothing is taken while the camera is away";
    EXPECT_TRUE(PollAt(9000).isEmpty());
    now = 10'000;
    lapse.CameraBack();
    EXPECT_EQ(lapse.Current(), TimeLapse::State::Running);
    // The picture due at 2000 ms is taken at the first poll after the return, and the next falls
    // due one interval later, at 12 000.
    EXPECT_TRUE(PollAt(10'000).endsWith(QStringLiteral("_0002.jpg"))) << "the overdue picture is taken at once";
    EXPECT_EQ(lapse.NextDue_ms(), 12'000);
    EXPECT_TRUE(PollAt(12'000).endsWith(QStringLiteral("_0003.jpg")));
    EXPECT_EQ(lapse.Current(), TimeLapse::State::Finished);
    EXPECT_EQ(lapse.Taken(), 3) << "the series holds every picture asked for";
}

TEST_F(TimeLapseTest, ReturnBeforeThePictureIsDueKeepsTheSchedule) {
    ASSERT_TRUE(lapse.Start(Plan(10'000, 3)));
    ASSERT_FALSE(PollAt(0).isEmpty());
    now = 1000;
    lapse.CameraLost();
    now = 3000;
    lapse.CameraBack();
    // The camera came back before the picture was due, so the due time stays 10 000 from the
    // start.
    EXPECT_EQ(lapse.NextDue_ms(), 10'000);
    EXPECT_TRUE(PollAt(3000).isEmpty());
}

TEST_F(TimeLapseTest, MissingFrameIsTriedAgainAndCountedOnce) {
    ASSERT_TRUE(lapse.Start(Plan(1000, 2)));
    now = 0;
    // An empty frame takes and counts nothing; the picture is tried again at the next poll.
    EXPECT_TRUE(lapse.Poll([] { return QImage(); }).isEmpty());
    EXPECT_EQ(lapse.Taken(), 0);
    EXPECT_TRUE(PollAt(50).endsWith(QStringLiteral("_0001.jpg")));
    // Taking the picture late at 50 ms does not shift the schedule, which stays measured from the
    // start.
    EXPECT_EQ(lapse.NextDue_ms(), 1000) << "the schedule keeps to the start";
}

TEST_F(TimeLapseTest, LatePollTakesOnePictureNotABurst) {
    ASSERT_TRUE(lapse.Start(Plan(2000, 10)));
    ASSERT_FALSE(PollAt(0).isEmpty());
    // At 7000 one picture stands for the missed slots at 2000, 4000 and 6000. The next is due one
    // interval later, at 9000, so a poll at 7001 takes nothing.
    ASSERT_FALSE(PollAt(7000).isEmpty());
    EXPECT_EQ(lapse.NextDue_ms(), 9000);
    EXPECT_TRUE(PollAt(7001).isEmpty());
}

TEST_F(TimeLapseTest, StopEndsAtOnceAndTheVideoHoldsWhatWasTaken) {
    TimeLapsePlan plan = Plan(1000, 50);
    plan.MakeVideo = true;
    ASSERT_TRUE(lapse.Start(plan));
    ASSERT_FALSE(PollAt(0).isEmpty());
    ASSERT_FALSE(PollAt(1000).isEmpty());
    // Stop ends the series without waiting for its 50 pictures, and the video then holds the two
    // taken.
    lapse.Stop();
    EXPECT_EQ(lapse.Current(), TimeLapse::State::Stopped);
    EXPECT_TRUE(PollAt(2000).isEmpty());
    const QString video = lapse.AssembleVideo();
    AviStreamInfo info;
    ASSERT_TRUE(ReadAviHeaders(video, &info)) << lapse.VideoError().toStdString();
    EXPECT_EQ(info.FrameCount, 2);
    EXPECT_TRUE(lapse.Start(plan)) << "a new series can follow";
}

TEST_F(TimeLapseTest, FailedWriteEndsTheSeriesWithTheReason) {
    ASSERT_TRUE(lapse.Start(Plan(1000, 5)));
    ASSERT_FALSE(PollAt(0).isEmpty());
    // With the picture folder gone the next write fails, ending the series in Failed with a
    // message in Error().
    ASSERT_TRUE(QDir(pictures.path()).removeRecursively());
    EXPECT_TRUE(PollAt(1000).isEmpty());
    EXPECT_EQ(lapse.Current(), TimeLapse::State::Failed);
    EXPECT_FALSE(lapse.Error().isEmpty());
}

}  // namespace

// Each picture of a series records the scale in use, as a snapshot does; a
// series without one records none.
TEST(TimeLapseScale, EachPictureRecordsTheScaleInUse) {
    // 500 pixels a millimetre both ways, with a label, tried on JPEG and BMP series with and
    // without recording.
    const PictureScale set{500.0, 500.0, QStringLiteral("x10, 0.1 mm")};
    for (PictureType type : {PictureType::Jpg, PictureType::Bmp}) {
        for (bool withScale : {true, false}) {
            SCOPED_TRACE(std::string(type == PictureType::Bmp ? "BMP" : "JPEG") + (withScale ? " with" : " without"));
            QTemporaryDir pictures;
            qint64 now = 0;
            TimeLapse lapse([&] { return now; }, [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 30)); },
                            [](const QString&) { return kPlenty; });
            // RecordScale gives a function from the picture size to the scale written into each
            // picture; without it the files carry no scale.
            if (withScale) lapse.RecordScale([&](const QSize&) { return set; });
            TimeLapsePlan plan;
            plan.Interval_ms = 1000;
            plan.Count = 2;
            plan.Type = type;
            plan.PictureFolder = pictures.path();
            ASSERT_TRUE(lapse.Start(plan));
            // Polls at 0 and 1000 ms take the two planned pictures.
            for (now = 0; now <= 1000; now += 1000) ASSERT_FALSE(lapse.Poll([] { return Solid(Qt::gray); }).isEmpty());
            for (const QString& file : lapse.Files()) {
                // The scale is read back from each file, and Known tells whether one was recorded.
                const PictureScale read = ReadPictureScale(file);
                EXPECT_EQ(read.Known(), withScale) << file.toStdString();
                if (withScale) EXPECT_NEAR(read.pixelsPerMM_x, 500.0, 0.01) << file.toStdString();
            }
        }
    }
}
