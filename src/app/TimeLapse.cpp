#include "TimeLapse.h"

#include "MjpegAvi.h"
#include "PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace mivo {

int PlannedPictures(const TimeLapsePlan& plan) {
    if (plan.Count > 0) return plan.Count;
    if (plan.Duration_ms <= 0 || plan.Interval_ms <= 0) return 0;
    return int(std::min<qint64>(plan.Duration_ms / plan.Interval_ms + 1, kMaxLapsePictures + qint64{1}));
}

QString CheckTimeLapsePlan(const TimeLapsePlan& plan) {
    if (plan.Interval_ms < kMinLapseInterval_ms || plan.Interval_ms > kMaxLapseInterval_ms)
        return QStringLiteral("TimeLapseBadInterval_Txt");
    const int pictures = PlannedPictures(plan);
    if (plan.Count < 0 || pictures < 1 || pictures > kMaxLapsePictures) return QStringLiteral("TimeLapseBadCount_Txt");
    if (plan.PictureFolder.isEmpty() || !QFileInfo(plan.PictureFolder).isDir())
        return QStringLiteral("TimeLapseNoFolder_Txt");
    if (plan.MakeVideo) {
        if (!(plan.VideoRate >= kMinLapseVideoRate && plan.VideoRate <= kMaxLapseVideoRate))
            return QStringLiteral("TimeLapseBadRate_Txt");
        if (plan.VideoFolder.isEmpty() || !QFileInfo(plan.VideoFolder).isDir())
            return QStringLiteral("TimeLapseNoFolder_Txt");
    }
    return QString();
}

QString TimeLapsePictureFile(const TimeLapsePlan& plan, const QDateTime& stamp, int number, int total,
                             const FileExists& exists) {
    const bool bmp = plan.Type == PictureType::Bmp;
    const int width = std::max(4, int(QString::number(total).size()));
    const QString name = QStringLiteral("%1/%2%3_%4.%5")
                             .arg(plan.PictureFolder, bmp ? QStringLiteral("Bmp_") : QStringLiteral("Jpg_"),
                                  LongStamp(stamp))
                             .arg(number, width, 10, QLatin1Char('0'))
                             .arg(bmp ? QStringLiteral("bmp") : QStringLiteral("jpg"));
    return FreeFileName(name, exists);
}

TimeLapse::TimeLapse(Clock clock, WallClock wallClock, FreeSpace freeSpace)
    : clock_(std::move(clock)), wallClock_(std::move(wallClock)), freeSpace_(std::move(freeSpace)) {}

bool TimeLapse::Start(const TimeLapsePlan& plan) {
    if (Active() || !CheckTimeLapsePlan(plan).isEmpty()) return false;
    plan_ = plan;
    total_ = PlannedPictures(plan);
    files_.clear();
    sizes_.clear();
    writtenBytes_ = 0;
    error_.clear();
    videoError_.clear();
    started_ = wallClock_();
    nextDue_ = clock_();
    state_ = State::Running;
    return true;
}

bool TimeLapse::RoomFor(const QImage& picture) const {
    if (!freeSpace_) return true;
    const std::int64_t free = freeSpace_(plan_.PictureFolder);
    if (free < 0) return true;  // unknown: the write itself will tell
    // A BMP is the whole picture; a JPEG is far smaller, but a noisy picture
    // at high quality can come near half of it.
    const std::int64_t raw = std::int64_t(picture.width()) * picture.height() * 3 + 1024;
    const std::int64_t next = plan_.Type == PictureType::Bmp ? raw : raw / 2;
    std::int64_t need = next + kLapseDiskReserve_bytes;
    // The video at the end holds every picture again (as JPEG); only when it
    // goes to the same file system does it count here.
    if (plan_.MakeVideo && freeSpace_(plan_.VideoFolder) == free) {
        const std::int64_t perPicture = plan_.Type == PictureType::Bmp ? raw / 2 : next;
        need += writtenBytes_ / (plan_.Type == PictureType::Bmp ? 2 : 1) + perPicture;
    }
    return free >= need;
}

QString TimeLapse::Poll(const Grab& grab) {
    if (state_ != State::Running) return QString();
    const qint64 now = clock_();
    if (now < nextDue_) return QString();
    const QImage picture = grab ? grab() : QImage();
    if (picture.isNull()) return QString();  // no frame yet: the next poll tries again
    if (!RoomFor(picture)) {
        End(State::DiskFull);
        return QString();
    }
    const int number = Taken() + 1;
    const QString file = TimeLapsePictureFile(plan_, wallClock_(), number, total_, FileExistsOnDisk);
    QString why;
    const PictureScale scale = scaleOf_ ? scaleOf_(picture.size()) : PictureScale{};
    const bool written = plan_.Type == PictureType::Bmp ? SaveBmpFile(file, picture, &why, scale)
                                                         : SaveJpgFile(file, picture, plan_.JpegQuality, &why, scale);
    if (!written) {
        error_ = why;
        End(State::Failed);
        return QString();
    }
    files_.append(file);
    sizes_.append(picture.size());
    writtenBytes_ += QFileInfo(file).size();
    if (Taken() >= total_) {
        End(State::Finished);
        return file;
    }
    // The schedule keeps to the start's grid; a poll that came late (a busy
    // machine, a pause) moves the grid rather than taking pictures in a burst.
    nextDue_ += plan_.Interval_ms;
    if (nextDue_ <= now) nextDue_ = now + plan_.Interval_ms;
    return file;
}

void TimeLapse::CameraLost() {
    if (state_ == State::Running) state_ = State::Paused;
}

void TimeLapse::CameraBack() {
    if (state_ != State::Paused) return;
    state_ = State::Running;
    nextDue_ = std::max(nextDue_, clock_());
}

void TimeLapse::Stop() {
    if (Active()) End(State::Stopped);
}

void TimeLapse::End(State how) { state_ = how; }

QString TimeLapse::AssembleVideo() {
    if (!Ended() || !plan_.MakeVideo || files_.isEmpty() || state_ == State::DiskFull) return QString();
    // The video holds the pictures of the first one's size (a format changed
    // during the series leaves the others out of it; they stay as pictures).
    const QSize size = sizes_.first();
    QStringList frames;
    for (qsizetype i = 0; i < files_.size(); ++i)
        if (sizes_[i] == size) frames.append(files_[i]);
    const QString video = FreeFileName(QStringLiteral("%1/%2.avi").arg(plan_.VideoFolder, RecordingBaseName(started_)),
                                       FileExistsOnDisk);
    QTemporaryDir scratch;  // BMP pictures are encoded into JPEG here first
    auto source = [&](int index, QByteArray* jpeg, QString* why) {
        QString jpegFile = frames[index];
        if (plan_.Type == PictureType::Bmp) {
            QImage picture;
            jpegFile = scratch.filePath(QStringLiteral("frame.jpg"));
            if (!LoadBmpFile(frames[index], &picture, why) || !SaveJpgFile(jpegFile, picture, plan_.JpegQuality, why))
                return false;
        }
        QFile in(jpegFile);
        if (!in.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("%1: %2").arg(jpegFile, in.errorString());
            return false;
        }
        *jpeg = in.readAll();
        return true;
    };
    if (!WriteMjpegAvi(video, size.width(), size.height(), plan_.VideoRate, int(frames.size()), source, &videoError_))
        return QString();
    return video;
}

}  // namespace mivo
