#pragma once
// A time-lapse series: one picture every interval, a number of pictures (or
// a duration) long, written as it is taken and optionally assembled into an
// AVI when the series ends (no widgets).
//
// The series is driven from outside: the owner calls Poll often (a timer on
// the main window, the test's own loop), and Poll takes the picture that is
// due. Time comes from an injected clock, so tests run a whole day's series
// in an instant; names come from an injected wall clock.
//
// Nothing taken is lost: each picture is on disk (written whole or not at
// all) before it counts. A camera that goes away pauses the series and its
// return resumes it; a full disk ends the series before a picture could be
// cut off. Pictures keep their place in the count across a pause: the
// series still holds the number of pictures asked for.
//
// Names: the snapshot name of the picture's kind ("Jpg_" or "Bmp_" and the
// 14-digit time stamp) followed by "_" and the running number (4 digits, or
// more for a longer series), e.g. Jpg_20261213233000_0001.jpg; the video is
// "Video_" + the series' start stamp + ".avi" in the video folder. Names are
// never taken twice (CaptureNames' free names).
#include "CaptureNames.h"
#include "PictureScale.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace mivo {

inline constexpr qint64 kMinLapseInterval_ms = 500;
inline constexpr qint64 kMaxLapseInterval_ms = qint64{24} * 3600 * 1000;
inline constexpr int kMaxLapsePictures = 1'000'000;
inline constexpr double kMinLapseVideoRate = 1;
inline constexpr double kMaxLapseVideoRate = 60;
// Always left free on the disk, beyond the next picture (and the video).
inline constexpr std::int64_t kLapseDiskReserve_bytes = 4 * 1024 * 1024;

struct TimeLapsePlan {
    qint64 Interval_ms = 10'000;
    int Count = 10;          // pictures; 0 when Duration_ms gives the series
    qint64 Duration_ms = 0;  // a picture at the start and one each interval within it
    PictureType Type = PictureType::Jpg;
    int JpegQuality = 90;
    QString PictureFolder;
    bool MakeVideo = false;
    double VideoRate = 10;  // frames per second of the assembled video
    QString VideoFolder;
};

// The number of pictures the plan asks for: Count, or for a duration one at
// the start and one at the end of each whole interval within it.
int PlannedPictures(const TimeLapsePlan& plan);

// Why the plan cannot run, as a text key ("TimeLapseBadInterval_Txt", ...);
// empty when it can.
QString CheckTimeLapsePlan(const TimeLapsePlan& plan);

// The file of picture `number` (from 1) of `total`, taken at `stamp`, made
// free.
QString TimeLapsePictureFile(const TimeLapsePlan& plan, const QDateTime& stamp, int number, int total,
                             const FileExists& exists);

class TimeLapse {
public:
    enum class State {
        Idle,      // not started
        Running,   // waiting for the next picture
        Paused,    // the camera is gone
        Finished,  // all pictures taken
        Stopped,   // the user stopped it
        DiskFull,  // ended: no room for the next picture
        Failed     // ended: a picture could not be written (Error says why)
    };
    using Clock = std::function<qint64()>;         // milliseconds, never going back
    using WallClock = std::function<QDateTime()>;  // for the names
    using Grab = std::function<QImage()>;          // the picture as shown; null when there is none
    using FreeSpace = std::function<std::int64_t(const QString& folder)>;  // -1: unknown
    using ScaleOf = std::function<PictureScale(const QSize& picture)>;  // the scale in use for a picture

    TimeLapse(Clock clock, WallClock wallClock, FreeSpace freeSpace);

    // Starts a series (the first picture is due at once). False when the
    // plan cannot run (CheckTimeLapsePlan) or a series is under way.
    bool Start(const TimeLapsePlan& plan);
    // Takes the picture that is due and returns its file (empty when none
    // was due or taken). Ends the series after the last one, on a full disk
    // or a failed write. A missing frame is tried again at the next poll.
    QString Poll(const Grab& grab);
    // Each picture records the scale this gives for it (none: no scale).
    void RecordScale(ScaleOf scaleOf) { scaleOf_ = std::move(scaleOf); }
    // The camera went away / came back.
    void CameraLost();
    void CameraBack();
    // Ends the series at once; what was taken stays.
    void Stop();
    // Once ended: assembles the video when the plan asks for one and at
    // least one picture was taken (not after a full disk). Returns its file,
    // empty when none was made (VideoError then says why, when it failed).
    QString AssembleVideo();

    State Current() const { return state_; }
    bool Active() const { return state_ == State::Running || state_ == State::Paused; }
    bool Ended() const { return state_ == State::Finished || state_ == State::Stopped || state_ == State::DiskFull || state_ == State::Failed; }
    const TimeLapsePlan& Plan() const { return plan_; }
    int Taken() const { return int(files_.size()); }
    int Total() const { return total_; }
    // When the next picture is due, on the injected clock.
    qint64 NextDue_ms() const { return nextDue_; }
    const QStringList& Files() const { return files_; }
    QString Error() const { return error_; }
    QString VideoError() const { return videoError_; }

private:
    bool RoomFor(const QImage& picture) const;
    void End(State how);

    Clock clock_;
    WallClock wallClock_;
    FreeSpace freeSpace_;
    ScaleOf scaleOf_;
    TimeLapsePlan plan_;
    State state_ = State::Idle;
    int total_ = 0;
    qint64 nextDue_ = 0;
    QDateTime started_;
    QStringList files_;
    QList<QSize> sizes_;
    std::int64_t writtenBytes_ = 0;
    QString error_;
    QString videoError_;
};

}  // namespace mivo
