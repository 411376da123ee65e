// The camera session's recording: the live graph rebuilt with a branch into
// an AVI file, the compressor it goes through, the disk it fills, and what
// becomes of the file when a recording ends badly.
#include "CameraSession.h"

#include "CompressorProbe.h"
#include "DiskSpaceWatch.h"
#include "RecordingFile.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

namespace mivo {

bool CameraSession::FindCompressFilters() {
    // CompressorIndex counts from 1 into VideoCompressors(), so 0 means no compressor.
    UseCompressor = CompressorIndex > 0;
    return UseCompressor;
}

bool CameraSession::VideoCaptureAvi(const QString& fileName) {
    LastRecordingError.clear();
    if (!GraphConnected) {
        LastRecordingError = QStringLiteral("no camera is connected");
        return false;
    }
    // The compressor's settings are asked for while the preview still runs:
    // Cancel leaves everything as it was and starts nothing.
    RecordingCancelled = false;
    if (CompressorIndex > 0 && ConfirmCompressorSettings) {
        const QList<VideoCompressor> all = VideoCompressors();
        // An index past the end of the list skips the settings question instead of failing.
        if (CompressorIndex - 1 < all.size() && !ConfirmCompressorSettings(all[CompressorIndex - 1])) {
            RecordingCancelled = true;
            LastRecordingError = QStringLiteral("the compressor's settings were cancelled");
            return false;
        }
    }
    // Refused while a recording is already armed. Otherwise the preview stops here, so every
    // failure after this point must restart it through FailCapture.
    if (!StopCapture()) return false;
    if (!BuildCaptureGraph(fileName)) {
        FailCapture();
        return false;
    }
    // Set after BuildCaptureGraph, which resets request_ with empty encoder settings.
    if (UseCompressor) request_.encoderSettings = CompressorSettings.value(CompressorFilter);
    return StartCapture();
}

bool CameraSession::StopCapture() {
    // RecordArmed marks the stretch between StopCapture and StartCapture, and a second recording
    // request is turned away during it.
    if (RecordArmed) {
        LastRecordingError = QStringLiteral("a recording is being prepared");
        return false;
    }
    engine_->Stop();  // the last frame stays shown until the new graph runs
    PreviewRunning = false;
    GraphBuilt = true;
    CompressorFilter.clear();
    if (FindCompressFilters()) {
        const QList<VideoCompressor> all = VideoCompressors();
        // When the index is past the list, CompressorFilter stays empty, and BuildCaptureGraph
        // reports the compressor as not installed.
        if (CompressorIndex - 1 < all.size()) CompressorFilter = all[CompressorIndex - 1].factoryName;
    }
    RecordArmed = true;
    return true;
}

bool CameraSession::BuildCaptureGraph(const QString& fileName) {
    request_ = RecordingRequest{fileName, CompressorFilter, {}};
    if (UseCompressor && CompressorFilter.isEmpty()) {
        LastRecordingError = QStringLiteral("compressor %1 is not installed").arg(CompressorIndex);
        return false;
    }
    // The output must be creatable; the probe leaves nothing behind.
    const bool existed = QFileInfo::exists(fileName);
    QFile file(fileName);
    // Append mode tests the file without truncating an existing one, and only a file that this
    // probe created is removed afterwards.
    if (fileName.isEmpty() || QFileInfo(fileName).isDir() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        LastRecordingError = QStringLiteral("the file %1 cannot be written").arg(fileName);
        return false;
    }
    file.close();
    if (!existed) file.remove();
    return true;
}

bool CameraSession::StartCapture() {
    if (!RecordArmed) return false;
    QString why;
    if (!engine_->StartRecording(request_, &why)) {
        LastRecordingError = why;
        FailCapture();
        return false;
    }
    RecordArmed = false;
    PreviewRunning = true;
    LiveView = true;
    RecordingOrPlaying = true;
    CompressorActive = UseCompressor;
    emit GraphStarted(false);
    Graph = GraphKind::Recording;
    // Created once and reused for each later recording; its callback reports the bytes the engine
    // has written so far.
    if (!diskWatch_) {
        diskWatch_ = new DiskSpaceWatch([this] { return std::int64_t(engine_->Recorded().written); }, this);
        connect(diskWatch_, &DiskSpaceWatch::NearlyFull, this, &CameraSession::OnDiskNearlyFull);
    }
    diskWatch_->SetFreeSpace(FreeSpaceSource);
    diskWatch_->Start(request_.fileName, ExpectedRecordingRate_bytes(), FormatFramesPerSecond());
    return true;
}

double CameraSession::FormatFramesPerSecond() const {
    const std::optional<VideoFormat> f = engine_->SourceFormat();
    // Falls back to 30 fps when the format is unknown or its frame-rate fraction is not positive.
    return f && f->fps_num > 0 && f->fps_den > 0 ? double(f->fps_num) / f->fps_den : 30.0;
}

double CameraSession::ExpectedRecordingRate_bytes() const {
    const std::optional<VideoFormat> f = engine_->SourceFormat();
    // Compressed frames: unknown until measured.
    if (!f || UseCompressor || f->mediaType != QLatin1String("video/x-raw")) return 0;
    static const QMap<QString, double> bytesPerPixel{
        {QStringLiteral("GRAY8"), 1}, {QStringLiteral("I420"), 1.5}, {QStringLiteral("NV12"), 1.5},
        {QStringLiteral("BGR"), 3},   {QStringLiteral("BGRx"), 4},   {QStringLiteral("BGRA"), 4}};
    // Example: 640 x 480 I420 at 30 fps gives 640*480*1.5*30 = 13,824,000 bytes per second. A raw
    // format not in the table counts 2 bytes per pixel.
    return double(f->width) * f->height * bytesPerPixel.value(f->pixelFormat, 2.0) * FormatFramesPerSecond();
}

bool CameraSession::FailCapture() {
    if (UseCompressor) CompressorActive = true;  // the next StopGraph drops it
    RecordArmed = false;
    // When not connected, or when the restart fails, it returns false and RecordingOrPlaying is
    // left set.
    if (GraphConnected && RestartPreview()) {
        RecordingOrPlaying = false;
        return true;
    }
    return false;
}

bool CameraSession::VideoCaptureAviStop() {
    if (!GraphConnected) return false;
    const bool recording = engine_->IsRecording();
    // Without a recording this counts as finished. A false answer from StopRecording means the
    // file was not completed.
    const bool finished = !recording || engine_->StopRecording();
    EndRecordingState();
    if (recording) SettleRecording(finished ? QString() : QStringLiteral("it was not finished in time"), false);
    // RestartPreview runs even when finishing failed, and the result is true only if both succeed.
    return RestartPreview() && finished;
}

bool CameraSession::IsRecording() const { return Graph == GraphKind::Recording && engine_->IsRecording(); }

void CameraSession::EndRecordingState() {
    if (diskWatch_) diskWatch_->Stop();
    // Only a recording graph falls back to Preview, so a player graph keeps its kind.
    if (Graph == GraphKind::Recording) Graph = GraphKind::Preview;
    RecordingOrPlaying = false;
    CompressorActive = false;
}

void CameraSession::OnRecordingFailed(const QString& reason) {
    // A report that arrives after the recording has already ended does nothing.
    if (Graph != GraphKind::Recording) return;
    EndRecordingState();
    PreviewRunning = false;
    SettleRecording(reason, true);
    emit RecordingFailed(reason);
    // If the preview cannot be brought back, it is stopped and reported lost with the same reason.
    if (GraphConnected && !RestartPreview()) {
        StopPreview();
        emit PreviewLost(reason);
    }
}

void CameraSession::OnDiskNearlyFull(const QString& fileName) {
    if (Graph != GraphKind::Recording) return;
    // Stopped as the Stop button stops it: end-of-stream, a complete file.
    VideoCaptureAviStop();
    // Sent after VideoCaptureAviStop, which may already have queued its own file message through
    // SettleRecording.
    emit RecordingFailed(QStringLiteral("the disk is nearly full"));
    QTimer::singleShot(0, this, [this, fileName] {
        emit RecordingMessage(QStringLiteral("DiskNearlyFull_MsgBox"), fileName, QString());
    });
}

void CameraSession::SettleRecording(const QString& why, bool failed) {
    const QString file = request_.fileName;
    // With no file name ever requested there is nothing to check.
    if (file.isEmpty()) return;
    const RecordingFileCheck check = SettleRecordingFile(file, failed);
    QString key;
    QString detail = why;
    // A normal stop with a complete file tells nothing. A failure with a complete file, or a
    // repaired one, tells that it is broken. A repaired file after a normal stop tells that it was
    // not finished. An unrepaired file shows the check's own error in place of the reason.
    switch (check.Result) {
    case RecordingFileCheck::State::Complete:
        if (failed) key = QStringLiteral("RecordingBroken_MsgBox");
        break;
    case RecordingFileCheck::State::Repaired:
        key = failed ? QStringLiteral("RecordingBroken_MsgBox") : QStringLiteral("RecordingNotFinished_MsgBox");
        break;
    case RecordingFileCheck::State::Removed: key = QStringLiteral("RecordingLost_MsgBox"); break;
    case RecordingFileCheck::State::Unrepaired:
        key = QStringLiteral("RecordingNotRepaired_MsgBox");
        detail = check.Error;
        break;
    }
    if (key.isEmpty()) return;
    // Told once the recording state is cleared everywhere.
    QTimer::singleShot(0, this, [this, key, file, detail] { emit RecordingMessage(key, file, detail); });
}

void CameraSession::ProbeCompressorsSoon() {
    // The delay keeps the trials off a start-up that is busy enough already.
    QTimer::singleShot(3000, this, [this] {
        const std::optional<VideoFormat> format = engine_->SourceFormat();
        if (GraphConnected && format) compressorProbes_->Start(*format);
    });
}

QStringList CameraSession::RecordingCompressorNames() {
    const QList<VideoCompressor> all = VideoCompressors();
    QList<bool> records;
    if (const std::optional<VideoFormat> format = engine_->SourceFormat()) {
        // Usually known already; otherwise the trials take a second or two.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // This call may run the trials and block, which is why the wait cursor surrounds it.
        records = compressorProbes_->Recording(*format);
        QGuiApplication::restoreOverrideCursor();
    }
    QStringList names;
    for (int i = 0; i < all.size(); ++i) {
        // An empty result lists every compressor. For a non-empty result, an index past its end
        // reads as false and is hidden. A hidden entry is still given a blank name, so positions
        // stay aligned with CompressorIndex - 1.
        const bool listed = records.isEmpty() || records.value(i);  // untried: as before
        names << (listed ? all[i].longName : QString());
    }
    return names;
}

}  // namespace mivo
