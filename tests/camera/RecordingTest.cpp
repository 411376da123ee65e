// Recording AVI files from the simulated camera through the camera session
// (and through the component where its dialogs take part), read back with
// GStreamer's demuxer; the compressor list and its dialogs.
#include "CameraFixture.h"
#include "SessionFixture.h"
#include "AviReadBack.h"
#include "CompressorDlg.h"
#include "CompressorProbe.h"
#include "Compressors.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

#include "TestProfile.h"
#include "WaitFor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QWheelEvent>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <type_traits>

using namespace mivo;
using test::WaitFor;

namespace {

// The index of a compressor by its long name; -1 when it is not installed.
int CompressorNumber(const QString& longName) {
    // Numbers start at 1 because the first place in the compressor list is taken by no compressor.
    // So the value can go straight into CompressorIndex or SetCompressorIndex. The
    // missing-compressor test uses size() + 1, one past the last. With duplicate long names, the
    // first match wins.
    const QList<VideoCompressor> all = VideoCompressors();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].longName == longName) return i + 1;
    return -1;
}

// This long name is matched exactly against VideoCompressor::longName. Several tests below need it
// to be installed.
const QString kJpegEncoder = QStringLiteral("JPEG image encoder");

// A connected simulated camera on a session (Fixture: SessionFixture) or on
// the camera component (CameraFixture), the events it tells collected.
template <class Fixture>
class RecordingOn : public Fixture {
protected:
    // The fixture's own SetUp runs first, so `session` (and `camera` for CameraFixture) exists
    // before it is used. A failing ASSERT here ends the test before its body runs.
    void SetUp() override {
        Fixture::SetUp();
        // `this->` is needed because `session` lives in a dependent base class of this template.
        CameraSession* s = this->session;
        // The id is kept so a test can unplug this camera and no other.
        cameraId = PlugSimulatedCamera();
        ASSERT_TRUE(WaitFor([&] { return s->SearchDevice(); }));
        ASSERT_TRUE(s->Connect());
        // The signals are connected only after Connect, so `events` holds what recordings cause
        // and nothing from connecting. `failure` keeps the latest reason.
        QObject::connect(s, &CameraSession::RecordingFailed, [this](const QString& why) {
            events << QStringLiteral("recording failed");
            failure = why;
        });
        QObject::connect(s, &CameraSession::PreviewLost, [this] { events << QStringLiteral("preview lost"); });
        // The configuration dialog of a compressor is accepted as it is.
        if constexpr (std::is_base_of_v<test::CameraFixture, Fixture>)
            this->camera->Answers.CompressorConfig = [](TCompressorConfigDlg& dlg) { dlg.accept(); };
    }
    // Every file lands in the fixture's temporary folder, which goes away with the fixture.
    QString File(const QString& name) const { return dir.filePath(name); }
    // Lets the recording run until the file holds `frames` frames.
    bool RecordFrames(std::uint64_t frames) {
        // `frames` is captured by reference and compared with the engine's count of frames
        // written. The result is false if WaitFor gives up first.
        return WaitFor([&] { return this->session->Engine().Recorded().written >= frames; });
    }
    // Unlike the check in the recording-end tests, this one also requires RecordArmed to be clear,
    // so a recording left armed counts as not back to preview.
    bool PreviewRuns() const {
        const CameraSession* s = this->session;
        return s->GetFilterGraphState() == 3 && !s->RecordingOrPlaying && s->Graph == GraphKind::Preview &&
               !s->RecordArmed;
    }

    QTemporaryDir dir;
    int cameraId = 0;
    QStringList events;
    QString failure;
};

using Recording = RecordingOn<test::SessionFixture>;
// The compressor dialogs are the component's.
using RecordingDialogs = RecordingOn<test::CameraFixture>;

// `name` becomes the test's suffix. `mediaType` and `pixelFormat` are what ReadAvi must report for
// the file.
struct RecordCase {
    const char* name;
    QString compressor;  // long name; empty: none
    const char* mediaType;
    const char* pixelFormat;
};

// The parameterised tests run on the session fixture, so they set CompressorIndex directly without
// any dialog.
class RecordWith : public Recording, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordWith, WritesEveryFrameIntoAValidAviWhileThePreviewGoesOn) {
    const RecordCase& c = GetParam();
    if (!c.compressor.isEmpty()) {
        const int number = CompressorNumber(c.compressor);
        ASSERT_GT(number, 0) << "not installed: " << c.compressor.toStdString();
        session->CompressorIndex = number;
    }
    const QString file = File(QStringLiteral("clip.avi"));
    ASSERT_TRUE(session->VideoCaptureAvi(file)) << session->LastRecordingError.toStdString();
    EXPECT_TRUE(session->IsRecording());
    EXPECT_TRUE(session->RecordingOrPlaying);
    EXPECT_EQ(session->Graph, GraphKind::Recording);
    // CompressorActive must be true exactly when a compressor name was given.
    EXPECT_EQ(session->CompressorActive, !c.compressor.isEmpty());
    ASSERT_TRUE(RecordFrames(5));
    // The live picture and snapshots go on while recording.
    const std::uint64_t shown = session->Engine().Frames().Taken();
    // The frame counter must pass the value read before by more than three, which shows the
    // preview goes on while recording.
    ASSERT_TRUE(WaitFor([&] { return session->Engine().Frames().Taken() > shown + 3; }));
    QImage snap;
    ASSERT_TRUE(session->Snapshot(snap, 0));
    EXPECT_EQ(snap.size(), QSize(640, 480));
    ASSERT_TRUE(RecordFrames(20));

    ASSERT_TRUE(session->VideoCaptureAviStop());
    EXPECT_FALSE(session->IsRecording());
    EXPECT_TRUE(PreviewRuns());
    // The count is read after the stop, so it is final and can be compared with the frames found
    // in the file.
    const std::uint64_t written = session->Engine().Recorded().written;

    const test::AviReadBack avi = test::ReadAvi(file);
    ASSERT_TRUE(avi.ok);
    EXPECT_EQ(avi.mediaType, QString::fromLatin1(c.mediaType));
    EXPECT_EQ(avi.pixelFormat, QString::fromLatin1(c.pixelFormat));
    EXPECT_EQ(avi.width, 640);
    EXPECT_EQ(avi.height, 480);
    // The frame rate is compared as a fraction, so 30/1 and 60/2 both pass.
    EXPECT_EQ(avi.fps_num * 1, 30 * avi.fps_den);
    // Every frame handed to the multiplexer is in the file, none twice.
    EXPECT_EQ(std::uint64_t(avi.frames), written);
    // The test waited for 20 frames before stopping, so at least that many must be in the file.
    EXPECT_GE(avi.frames, 20);
    // A new recording afterwards works as well.
    ASSERT_TRUE(session->VideoCaptureAvi(File(QStringLiteral("second.avi"))));
    ASSERT_TRUE(RecordFrames(3));
    ASSERT_TRUE(session->VideoCaptureAviStop());
    EXPECT_GE(test::ReadAvi(File(QStringLiteral("second.avi"))).frames, 3);
}

// The test name comes from `name`. An empty QString means no compressor, so raw YUY2 is expected.
// The JPEG encoder's output is image/jpeg with no pixel format reported.
INSTANTIATE_TEST_SUITE_P(
    Compressors, RecordWith,
    ::testing::Values(RecordCase{"NoCompressorKeepsTheCamerasYuy2Frames", QString(), "video/x-raw", "YUY2"},
                      RecordCase{"JpegEncoder", kJpegEncoder, "image/jpeg", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The JPEG encoder records twice, at quality 10 and 95. The file sizes of the first frames show
// the setting reached the encoder.
TEST_F(RecordingDialogs, TheCompressorsSettingsAreAppliedToTheRecording) {
    camera->SetCompressorIndex(CompressorNumber(kJpegEncoder));
    std::map<int, qint64> bytes;
    for (int quality : {10, 95}) {
        // The answer is replaced before each start, so each recording's settings dialog sets that
        // run's quality and accepts.
        camera->Answers.CompressorConfig = [quality](TCompressorConfigDlg& dlg) {
            auto* spin = qobject_cast<QSpinBox*>(dlg.Editors().value(QStringLiteral("quality")));
            // A failing ASSERT here only leaves the lambda, and the dialog is then not accepted.
            ASSERT_NE(spin, nullptr);
            spin->setValue(quality);
            dlg.accept();
        };
        const QString file = File(QStringLiteral("q%1.avi").arg(quality));
        ASSERT_TRUE(camera->VideoCaptureAvi(file));
        // The settings are kept per factory name ("jpegenc") and per property, as text.
        EXPECT_EQ(session->CompressorSettings.value(QStringLiteral("jpegenc")).value(QStringLiteral("quality")),
                  QString::number(quality));
        ASSERT_TRUE(RecordFrames(3));
        ASSERT_TRUE(camera->VideoCaptureAviStop());
        bytes[quality] = test::ReadAvi(file).firstFrameBytes;
    }
    // The low-quality frame must be less than half the size of the high-quality one.
    EXPECT_LT(bytes[10] * 2, bytes[95]);
}

// Cancel in the compressor's settings starts no recording: no file, the
// preview untouched, and the main window is told it was the user's choice.
TEST_F(RecordingDialogs, CancelInTheCompressorsSettingsStartsNothing) {
    camera->SetCompressorIndex(CompressorNumber(kJpegEncoder));
    camera->Answers.CompressorConfig = [](TCompressorConfigDlg& dlg) { dlg.reject(); };
    const std::uint64_t shown = session->Engine().Frames().Taken();
    const QString file = File(QStringLiteral("cancelled.avi"));
    // The start returns false, like a failure, but RecordingCancelled tells the caller the user
    // chose it.
    EXPECT_FALSE(camera->VideoCaptureAvi(file));
    EXPECT_TRUE(session->RecordingCancelled);
    EXPECT_FALSE(session->IsRecording());
    EXPECT_TRUE(PreviewRuns());
    EXPECT_FALSE(QFileInfo::exists(file));
    // After the cancel, preview frames must keep coming.
    EXPECT_TRUE(WaitFor([&] { return session->Engine().Frames().Taken() > shown + 3; }));
    // OK afterwards records as usual.
    camera->Answers.CompressorConfig = [](TCompressorConfigDlg& dlg) { dlg.accept(); };
    // The same file name is reused, since the cancel created nothing. The next start clears
    // RecordingCancelled.
    ASSERT_TRUE(camera->VideoCaptureAvi(file));
    EXPECT_FALSE(session->RecordingCancelled);
    ASSERT_TRUE(RecordFrames(3));
    ASSERT_TRUE(camera->VideoCaptureAviStop());
}

// The order matters. The recording fails first, while its file is closed complete, and only then
// is the preview lost.
TEST_F(Recording, UnplugEndsTheRecordingWithACompleteFileThenThePreviewIsLost) {
    const QString file = File(QStringLiteral("unplugged.avi"));
    ASSERT_TRUE(session->VideoCaptureAvi(file));
    ASSERT_TRUE(RecordFrames(10));
    UnplugSimulatedCamera(cameraId);
    ASSERT_TRUE(WaitFor([&] { return events.contains(QStringLiteral("preview lost")); }));
    EXPECT_EQ(events, (QStringList{"recording failed", "preview lost"}));
    EXPECT_FALSE(session->IsRecording());
    EXPECT_FALSE(session->RecordingOrPlaying);
    const test::AviReadBack avi = test::ReadAvi(file);
    ASSERT_TRUE(avi.ok);
    // Every frame written before the unplug is in the file, so the recording was finished, not cut
    // off.
    EXPECT_EQ(std::uint64_t(avi.frames), session->Engine().Recorded().written);
    EXPECT_GE(avi.frames, 10);
}

TEST_F(Recording, AFileThatCannotBeCreatedFailsAndThePreviewComesBack) {
    // The cases are a missing parent folder, a folder instead of a file, a place under /proc and
    // an empty path.
    const QString cases[] = {File(QStringLiteral("missing/clip.avi")), dir.path(), QStringLiteral("/proc/clip.avi"),
                             QString()};
    for (const QString& file : cases) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(session->VideoCaptureAvi(file));
        EXPECT_FALSE(session->LastRecordingError.isEmpty());
        EXPECT_TRUE(PreviewRuns());
    }
    // The missing parent folder must not have been created by the attempt.
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("missing"))));
    // Starts that fail at once emit neither signal. Only a running recording that fails reports
    // RecordingFailed.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Recording, AMissingCompressorFailsAndThePreviewComesBack) {
    // One past the last compressor number names nothing installed.
    session->CompressorIndex = int(VideoCompressors().size()) + 1;
    EXPECT_FALSE(session->VideoCaptureAvi(File(QStringLiteral("clip.avi"))));
    EXPECT_TRUE(PreviewRuns());
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("clip.avi"))));
}

// Recording into a file that exists: the file keeps its bytes until the
// recording runs, so a start that fails leaves it whole; a recording that
// runs replaces it, and the folder holds nothing else afterwards (no new
// file, no marker).
TEST_F(Recording, AnExistingFileIsReplacedOnlyOnceTheRecordingRuns) {
    const QString file = File(QStringLiteral("clip.avi"));
    const QByteArray old("an earlier recording");
    auto write = [&] {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(old) == old.size();
    };
    auto read = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    auto entries = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); };
    ASSERT_TRUE(write());
    QString why;
    // This calls the engine directly with an encoder that does not exist, so the start fails after
    // the file name is known but before anything is written.
    EXPECT_FALSE(session->Engine().StartRecording({file, QStringLiteral("no-such-encoder"), {}}, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(read(), old);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("clip.avi")});

    // The session is connected again before recording through it.
    ASSERT_TRUE(session->Connect());
    ASSERT_TRUE(session->VideoCaptureAvi(file));
    ASSERT_TRUE(RecordFrames(5));
    // While the recording runs, a hidden marker named after the file sits beside it.
    EXPECT_TRUE(entries().contains(QStringLiteral(".clip.avi.recording")));  // marked while it runs
    ASSERT_TRUE(session->VideoCaptureAviStop());
    EXPECT_GE(test::ReadAvi(file).frames, 5);
    // After the stop, the marker is gone and only the replaced file stays.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("clip.avi")});
}

TEST_F(Recording, NothingIsRecordedWithoutAConnectedCamera) {
    session->Disconnect();
    EXPECT_FALSE(session->VideoCaptureAvi(File(QStringLiteral("clip.avi"))));
    // Stop reports false when no recording is running.
    EXPECT_FALSE(session->VideoCaptureAviStop());
    EXPECT_FALSE(QFileInfo::exists(File(QStringLiteral("clip.avi"))));
}

// A write that fails half-way (here: the process may not write more than
// 2 MB into one file, as on a full disk) ends the recording with a signal;
// the frames written before stay readable and the preview comes back.
TEST_F(Recording, AWriteFailureEndsTheRecordingAndKeepsWhatWasWritten) {
    const QString file = File(QStringLiteral("full.avi"));
    // The recording starts before the limit is set, so the file's creation and headers succeed and
    // the failure comes mid-way.
    ASSERT_TRUE(session->VideoCaptureAvi(file));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // A raw YUY2 frame is 640 × 480 × 2 = 614400 bytes, and 2 MiB = 2097152 bytes, so the limit is
    // hit after about 3.4 frames.
    small.rlim_cur = 2 * 1024 * 1024;  // about three raw 640 x 480 frames
    setrlimit(RLIMIT_FSIZE, &small);
    const bool failed = WaitFor([&] { return events.contains(QStringLiteral("recording failed")); });
    // The limit and handler are restored before any ASSERT, so a failure here cannot leave the
    // process limited for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(session->IsRecording());
    EXPECT_TRUE(PreviewRuns());
    EXPECT_FALSE(events.contains(QStringLiteral("preview lost")));
    const test::AviReadBack avi = test::ReadAvi(file);
    // At least one frame must have been written before the limit was hit.
    EXPECT_GE(avi.frames, 1);
    EXPECT_EQ(avi.width, 640);
}

// ---- Compressors -------------------------------------------------------------

TEST(Compressors, UnwantedNamesAreNotListed) {
    // Each name is paired with whether CompressorListed must keep it.
    const struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"JPEG image encoder", true},
        {"", false},
        {"libav Microsoft Video 1 encoder", false},
        {"MSScreen 9 encoder DMO", false},
        {"Some DMO wrapper", false},
        {"Cinepak Codec by Radius", false},
        {"My Decoder-Encoder", false},
        {"Sunplus SPCA encoder", false},
        {"microsoft in lower case", true},  // the texts are matched case-sensitively
        {"Intel 4:2:0 Video V2.50", false},
        {"libav Cinepak encoder", true},
    };
    for (const auto& c : cases) EXPECT_EQ(CompressorListed(QString::fromUtf8(c.name)), c.listed) << c.name;
    // This pins the exact length of the exclusion list, so adding or removing a name needs this
    // count changed.
    EXPECT_EQ(ExcludedCompressorNames().size(), 17);
}

TEST(Compressors, PositionsMapToEnumerationNumbers) {
    // Numbers are 1-based places in the given list: A is 1, "Microsoft X" is 2 and dropped, "" is
    // 3 and dropped, B is 4. "No Compressor" is put first with 0.
    const CompressorListing l = ListCompressors({"A", "Microsoft X", "", "B"});
    EXPECT_EQ(l.names, (QStringList{"No Compressor", "A", "B"}));
    EXPECT_EQ(l.numbers, (QList<int>{0, 1, 4}));
    QStringList many;
    for (int i = 0; i < 300; ++i) many << QStringLiteral("C%1").arg(i);
    // With 300 names, the list is cut to kMaxCompressorPositions entries, "No Compressor"
    // included.
    EXPECT_EQ(ListCompressors(many).names.size(), kMaxCompressorPositions);
}

TEST(Compressors, OnlyEncodersWhoseOutputAviTakesAreOffered) {
    const QList<VideoCompressor> all = VideoCompressors();
    QStringList factories;
    for (const auto& c : all) factories << c.factoryName;
    EXPECT_TRUE(factories.contains(QStringLiteral("jpegenc")));
    EXPECT_TRUE(factories.contains(QStringLiteral("pngenc")));  // an image encoder whose frames AVI carries
    // Installed encoders the AVI multiplexer does not take, and no video.
    for (const char* other : {"avenc_dnxhd", "avenc_aac", "avdec_mjpeg"}) {
        EXPECT_FALSE(factories.contains(QLatin1String(other))) << other;
    }
    // The list must already be sorted by factory name.
    QStringList sorted = factories;
    sorted.sort();
    EXPECT_EQ(factories, sorted);
}

TEST(Compressors, AnEncodersOwnWritablePropertiesAreOffered) {
    // Only the encoder's own writable properties are listed. Object-level ones such as name,
    // parent and qos are hidden.
    const QList<EncoderProperty> props = EncoderProperties(QStringLiteral("jpegenc"));
    QStringList names;
    for (const auto& p : props) names << p.name;
    EXPECT_TRUE(names.contains(QStringLiteral("quality")));
    EXPECT_TRUE(names.contains(QStringLiteral("idct-method")));
    for (const char* hidden : {"name", "parent", "qos", "snapshot"}) EXPECT_FALSE(names.contains(hidden)) << hidden;
    for (const auto& p : props) {
        if (p.name == QLatin1String("quality")) {
            EXPECT_EQ(p.kind, EncoderProperty::Kind::Int);
            EXPECT_EQ(p.maximum, 100);
            // The value is the encoder's default, given as text.
            EXPECT_EQ(p.value, QStringLiteral("85"));
        }
        if (p.name == QLatin1String("idct-method")) {
            EXPECT_EQ(p.kind, EncoderProperty::Kind::Enum);
        }
    }
    // The second argument gives values to report in place of the defaults.
    const auto tuned = EncoderProperties(QStringLiteral("jpegenc"), {{QStringLiteral("quality"), QStringLiteral("40")}});
    for (const auto& p : tuned) {
        if (p.name == QLatin1String("quality")) {
            EXPECT_EQ(p.value, QStringLiteral("40"));
        }
    }
    // An unknown factory gives an empty list, not an error.
    EXPECT_TRUE(EncoderProperties(QStringLiteral("no-such-encoder")).isEmpty());
}

// The settings dialog offers what users change, under readable names, and
// leaves out what an encoder ignores.
TEST(Compressors, TheSettingsDialogOffersQualityBitRateAndKeyFrames) {
    // Each encoder is paired with the property names and labels the dialog must offer, in order.
    // Huffyuv offers none.
    const struct {
        const char* factory;
        QStringList names;
        QStringList labels;
    } cases[] = {
        {"jpegenc", {"quality"}, {"Quality"}},
        {"avenc_mpeg4", {"bitrate", "gop-size"}, {"Bit rate (bit/s)", "Key-frame interval (frames)"}},
        {"avenc_mjpeg", {"bitrate"}, {"Bit rate (bit/s)"}},
        {"avenc_huffyuv", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factory);
        const QString factory = QString::fromLatin1(c.factory);
        const QList<EncoderProperty> all = EncoderProperties(factory);
        // An encoder that is not installed has no properties, so its case is skipped.
        if (all.isEmpty()) continue;  // not installed here
        QStringList names, labels;
        for (const EncoderProperty& p : UserEncoderOptions(factory, all)) {
            names << p.name;
            labels << p.label;
            // Every offered option must carry a text key.
            EXPECT_FALSE(p.textKey.isEmpty());
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(labels, c.labels);
    }
}

// The dialog names the compressor in its title, labels its editors with the
// readable names, and a wheel turned over an editor without focus changes
// nothing.
TEST(CompressorDialog, TitledReadableAndTheWheelNeedsFocus) {
    const QString factory = QStringLiteral("avenc_mpeg4");
    const QList<EncoderProperty> options = UserEncoderOptions(factory, EncoderProperties(factory));
    if (options.isEmpty()) GTEST_SKIP() << "not installed: avenc_mpeg4";
    TCompressorConfigDlg dlg(nullptr, QStringLiteral("libav MPEG-4 part 2 encoder"), options, {});
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Compressor Settings - libav MPEG-4 part 2 encoder"));
    // The editors are keyed by property name, in the order the options were given.
    EXPECT_EQ(dlg.Editors().keys(), (QStringList{"bitrate", "gop-size"}));
    QStringList labels;
    for (QLabel* l : dlg.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Key-frame interval (frames)"))) << labels.join(u',').toStdString();
    dlg.show();
    auto* spin = qobject_cast<QSpinBox*>(dlg.Editors().value(QStringLiteral("gop-size")));
    ASSERT_NE(spin, nullptr);
    const int before = spin->value();
    // This sends one wheel notch upward (angle delta 120) to the spin box's centre, straight to
    // the widget.
    auto turn = [&] {
        const QPointF at(spin->width() / 2.0, spin->height() / 2.0);
        QWheelEvent wheel(at, spin->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(spin, &wheel);
    };
    // With focus on the bit-rate editor, the wheel over the key-frame spin box must leave it
    // unchanged.
    dlg.Editors().value(QStringLiteral("bitrate"))->setFocus();
    turn();
    EXPECT_EQ(spin->value(), before);
    spin->setFocus();
    // A window that is not active may not take focus, for example without a real display. Then the
    // focused half of the check is skipped.
    ASSERT_TRUE(spin->hasFocus() || !dlg.isActiveWindow());
    if (spin->hasFocus()) {
        turn();
        EXPECT_EQ(spin->value(), before + 1);
    }
}

// ---- Which compressors can record --------------------------------------------

const VideoFormat kSimulatedFormat{QStringLiteral("video/x-raw"), QStringLiteral("YUY2"), 640, 480, 30, 1};

// Encoders that pass the caps test on paper but cannot record into AVI (they
// fail to negotiate with the multiplexer, or cannot open without hardware).
TEST(CompressorProbe, EncodersThatCannotFeedTheMultiplexerAreRefused) {
    QStringList installed;
    for (const VideoCompressor& c : VideoCompressors()) installed << c.factoryName;
    for (const char* factory : {"avenc_mpeg1video", "avenc_mpeg2video", "avenc_h264_omx", "avenc_mpeg4_omx"}) {
        // Only installed encoders are tried. Each refused one must say why.
        if (!installed.contains(QLatin1String(factory))) continue;
        QString why;
        EXPECT_FALSE(EncoderRecords(QString::fromLatin1(factory), kSimulatedFormat, &why)) << factory;
        EXPECT_FALSE(why.isEmpty()) << factory;
    }
    QString why;
    EXPECT_FALSE(EncoderRecords(QStringLiteral("no-such-encoder"), kSimulatedFormat, &why));
    // An unknown factory is refused, and the reason contains "missing".
    EXPECT_TRUE(why.contains(QStringLiteral("missing"))) << why.toStdString();
    EXPECT_TRUE(EncoderRecords(QStringLiteral("jpegenc"), kSimulatedFormat));
    // A camera that sends JPEG frames is decoded first: tried as raw frames.
    EXPECT_TRUE(EncoderRecords(QStringLiteral("jpegenc"), {QStringLiteral("image/jpeg"), QString(), 1280, 720, 0, 1}));
}

// Recording gives one result per VideoCompressors entry, in the same order. A second call for the
// same format is answered from what was kept.
TEST(CompressorProbe, ResultsFollowTheEnumerationAndAreKeptPerFormat) {
    CompressorProbes probes;
    const QList<VideoCompressor> all = VideoCompressors();
    const QList<bool> records = probes.Recording(kSimulatedFormat);
    ASSERT_EQ(records.size(), all.size());
    const auto jpeg = std::find_if(all.begin(), all.end(), [](const auto& c) { return c.factoryName == "jpegenc"; });
    ASSERT_NE(jpeg, all.end());
    EXPECT_TRUE(records[jpeg - all.begin()]);
    QElapsedTimer again;
    again.start();
    EXPECT_EQ(probes.Recording(kSimulatedFormat), records);  // kept, not tried again
    // Under a second means the second call ran no trials.
    EXPECT_LT(again.elapsed(), 1000);
}

// Start begins trials in the background. Destroying the probes right after must wait for at most
// the trial under way.
TEST(CompressorProbe, ClosingWhileTryingStopsAfterTheTrialUnderWay) {
    QElapsedTimer closing;
    {
        CompressorProbes probes;
        probes.Start(kSimulatedFormat);
        closing.start();
    }
    EXPECT_LT(closing.elapsed(), 5000);  // one trial's time-out at most, not all of them
}

// Every compressor the dialog offers really records, and reads back.
TEST_F(RecordingDialogs, EveryOfferedCompressorRecordsAndReadsBack) {
    QStringList offered;
    // The answer only collects the combo box's entries and cancels, so the compressor choice stays
    // as it was.
    camera->Answers.CompressorFilter = [&](TCompressorFilterDlg& d) {
        for (int i = 0; i < d.ComboBox1->count(); ++i) offered << d.ComboBox1->itemText(i);
        d.reject();
    };
    camera->VideoCompressDlg();
    camera->Answers.CompressorFilter = nullptr;
    ASSERT_TRUE(offered.contains(kJpegEncoder));
    for (const char* refused : {"libav MPEG-1 video encoder", "libav MPEG-2 video encoder"})
        EXPECT_FALSE(offered.contains(QLatin1String(refused))) << refused;
    // Each offered compressor records into the same file, which is removed first so a previous
    // run's file cannot pass the checks.
    for (const QString& name : offered.mid(1)) {  // after "No Compressor"
        SCOPED_TRACE(name.toStdString());
        camera->SetCompressorIndex(CompressorNumber(name));
        const QString file = File(QStringLiteral("offered.avi"));
        QFile::remove(file);
        ASSERT_TRUE(camera->VideoCaptureAvi(file)) << session->LastRecordingError.toStdString();
        EXPECT_TRUE(RecordFrames(5));
        EXPECT_TRUE(camera->VideoCaptureAviStop());
        // `events` must stay empty across all runs, so no compressor may fail a recording or lose
        // the preview.
        EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char(',')).toStdString() << failure.toStdString();
        const test::AviReadBack avi = test::ReadAvi(file);
        EXPECT_TRUE(avi.ok);
        EXPECT_GE(avi.frames, 5);
        EXPECT_EQ(avi.width, 640);
    }
}

TEST(CompressorDialog, OkPublishesCancelKeepsAndTheNameIsPreselected) {
    // "Microsoft X" is left out of the list, so the entries are No Compressor, A and B. B keeps
    // number 3, its 1-based place in the supplied list.
    TCompressorFilterDlg dlg(nullptr, [] { return QStringList{"A", "Microsoft X", "B"}; });
    // The answer captures by value, because `name` and `ok` are gone when Execute calls it. An
    // empty name leaves the selection as shown.
    auto choose = [&](const QString& name, bool ok) {
        dlg.Answer = [=](TCompressorFilterDlg& d) {
            if (!name.isEmpty()) d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(name));
            ok ? d.accept() : d.reject();
        };
    };
    QString shown;
    choose(QStringLiteral("B"), true);
    EXPECT_EQ(dlg.Execute(0), 3);
    // Shown again: B is preselected; A then Cancel keeps 3 and the name B.
    dlg.Answer = [&](TCompressorFilterDlg& d) {
        shown = d.ComboBox1->currentText();
        d.ComboBox1->setCurrentIndex(d.ComboBox1->findText(QStringLiteral("A")));
        d.reject();
    };
    // Cancel returns the number passed in, even though A was selected.
    EXPECT_EQ(dlg.Execute(3), 3);
    EXPECT_EQ(shown, QStringLiteral("B"));
    dlg.Answer = [&](TCompressorFilterDlg& d) {
        shown = d.ComboBox1->currentText();
        d.accept();
    };
    // Execute returns the same number it was given.
    EXPECT_EQ(dlg.Execute(3), 3);  // OK without a change publishes nothing
    EXPECT_EQ(shown, QStringLiteral("B"));
    EXPECT_EQ(dlg.ComboBox1->count(), 3);
    choose(QStringLiteral("No Compressor"), true);
    // Choosing "No Compressor" gives 0.
    EXPECT_EQ(dlg.Execute(3), 0);
    dlg.Answer = nullptr;
}

}  // namespace
