// The command line for scripts, through the program itself: bad values end at
// once with a usage message and status 2; captures on the simulated camera
// print the full path of each finished file, one a line, and end with 0 when
// asked to; a capture that cannot be made ends with a message and status 1.
#include "AviHeaders.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace mivo;

namespace {

// code stays -1 when the run was killed at the timeout, and becomes -2 after a crash. Files()
// splits standard output into lines and skips empty ones, so a trailing newline adds no entry.
struct Outcome {
    int code = -1;
    QString out, err;
    QStringList Files() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Runs the program beside the tests with a profile of its own.
Outcome RunMivo(const QStringList& args, const QString& home, int timeout_ms = 120000) {
    QProcess p;
    // The run starts from the caller's environment so PATH and the rest are kept; only the
    // variables below are changed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // GStreamer's plug-in registry from the usual place: a fresh profile
    // would scan every plug-in again at each start, which takes long on a
    // busy machine.
    if (!env.contains(QStringLiteral("GST_REGISTRY")))
        env.insert(QStringLiteral("GST_REGISTRY"), QDir::homePath() + QStringLiteral("/.cache/gstreamer-1.0/registry.x86_64.bin"));
    // HOME, USERPROFILE and XDG_DATA_HOME all point at the temporary folder. Settings and the
    // default data folders are then made there, never in the real user's profile, whichever
    // platform reads which variable.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("USERPROFILE"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    // The offscreen platform lets the program run its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // The program is started by a relative path, so the tests must run from the folder that holds
    // it.
    p.start(QStringLiteral("./Mivo"), args);
    Outcome run;
    // On a timeout the process is killed and then waited for, and the run is returned with code -1
    // and empty output.
    if (!p.waitForFinished(timeout_ms)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    // A crash maps to -2, so it can never pass for an expected status of 0, 1 or 2.
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Every case shares one home folder. None of them gets as far as writing anything into it.
TEST(CommandLine, BadCaptureOptionsEndAtOnceWithUsage) {
    QTemporaryDir home;
    const struct {
        std::vector<const char*> args;
        const char* err;  // what standard error starts with
    } cases[] = {
        {{"--format", "640"}, "Mivo: --format wants WIDTHxHEIGHT"},
        {{"--format", "640x480:H264"}, "Mivo: --format wants WIDTHxHEIGHT"},
        {{"--format", "0x480"}, "Mivo: --format wants WIDTHxHEIGHT"},
        {{"--format"}, "Mivo: \"--format\" needs a value"},
        {{"--time-lapse", "1", "--count", "0"}, "Mivo: --count wants a number of pictures from 1"},
        {{"--time-lapse", "1", "--count", "-2"}, "Mivo: --count wants a number of pictures from 1"},
        {{"--time-lapse", "1", "--count", "three"}, "Mivo: --count wants a number of pictures from 1"},
        {{"--time-lapse", "0.4", "--count", "3"}, "Mivo: --time-lapse wants seconds from 0.5 to 86400"},
        {{"--time-lapse", "86401", "--count", "3"}, "Mivo: --time-lapse wants seconds from 0.5 to 86400"},
        {{"--time-lapse", "nan", "--count", "3"}, "Mivo: --time-lapse wants seconds from 0.5 to 86400"},
        {{"--time-lapse", "2"}, "Mivo: --time-lapse needs --count"},
        {{"--count", "3"}, "Mivo: --count goes with --time-lapse"},
        {{"--record", "0"}, "Mivo: --record wants seconds"},
        {{"--record"}, "Mivo: \"--record\" needs a value"},
        {{"--snapshot", "extra"}, "Mivo: unknown option or argument \"extra\""},
    };
    for (const auto& c : cases) {
        QStringList args;
        for (const char* a : c.args) args << QString::fromLatin1(a);
        // On a failure, the trace prints the arguments of the case that failed.
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Outcome run = RunMivo(args, home.path());
        EXPECT_EQ(run.code, 2);
        // The error text must begin with the case's message and also carry the usage text.
        // Standard output must stay empty, so a script reading paths from it gets none.
        EXPECT_TRUE(run.err.startsWith(QLatin1String(c.err))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String("Usage: Mivo"))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST(CommandLine, HelpDocumentsTheCaptureOptions) {
    QTemporaryDir home;
    const Outcome run = RunMivo({QStringLiteral("--help")}, home.path());
    EXPECT_EQ(run.code, 0);
    // The help output must list each option in exactly this spelling.
    for (const char* option : {"--connect", "--format WxH[:MJPG|YUY2]", "--snapshot", "--time-lapse SECONDS --count N",
                               "--record SECONDS", "--quit-when-done"})
        EXPECT_TRUE(run.out.contains(QLatin1String(option))) << option;
}

TEST(CommandLine, TimeLapsePrintsEachFinishedPictureAndEnds) {
    QTemporaryDir home;
    // Three pictures half a second apart, and the program ends once they are done.
    const Outcome run = RunMivo({QStringLiteral("--simulated-camera"), QStringLiteral("--time-lapse"), QStringLiteral("0.5"),
                             QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--quit-when-done")},
                            home.path());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList files = run.Files();
    ASSERT_EQ(files.size(), 3) << run.out.toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(QFileInfo(files[i]).isAbsolute()) << files[i].toStdString();
        // The pictures go to the default JPEG folder under the temporary home, given as absolute
        // paths.
        EXPECT_TRUE(files[i].startsWith(home.path() + QStringLiteral("/Corvanta Technology/Mivo-CAM/DATA/Image/Jpg/Jpg_")));
        // The names end with a four-digit picture count: for i = 0 the text is "_0001.jpg".
        EXPECT_TRUE(files[i].endsWith(QStringLiteral("_000%1.jpg").arg(i + 1))) << files[i].toStdString();
        QImage picture;
        EXPECT_TRUE(LoadJpgFile(files[i], &picture, nullptr)) << files[i].toStdString();
    }
    // Taken about half a second apart.
    const qint64 first = QFileInfo(files[0]).lastModified().toMSecsSinceEpoch();
    const qint64 last = QFileInfo(files[2]).lastModified().toMSecsSinceEpoch();
    // Three pictures 0.5 s apart span two intervals, about 1000 ms from the first file to the
    // last. The bounds of 900 and 3000 ms leave room for a slow machine.
    EXPECT_GE(last - first, 900);
    EXPECT_LE(last - first, 3000);
}

TEST(CommandLine, SnapshotAtAChosenFormatAndARecording) {
    QTemporaryDir home;
    // A snapshot at 1280x720 from MJPG, then a recording of one second. The output lists the
    // picture first and the video second.
    const Outcome run = RunMivo({QStringLiteral("--simulated-camera"), QStringLiteral("--format"), QStringLiteral("1280x720:MJPG"),
                             QStringLiteral("--snapshot"), QStringLiteral("--record"), QStringLiteral("1"),
                             QStringLiteral("--quit-when-done")},
                            home.path());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList files = run.Files();
    ASSERT_EQ(files.size(), 2) << run.out.toStdString();
    QImage picture;
    ASSERT_TRUE(LoadJpgFile(files[0], &picture, nullptr));
    EXPECT_EQ(picture.size(), QSize(1280, 720)) << "the snapshot has the format asked for";
    EXPECT_TRUE(files[1].endsWith(QStringLiteral(".avi")));
    AviStreamInfo info;
    // The AVI headers must parse and show frames of the same size as the format asked for.
    ASSERT_TRUE(ReadAviHeaders(files[1], &info)) << files[1].toStdString();
    EXPECT_GT(info.FrameCount, 0);
    EXPECT_EQ(QSize(info.Width, info.Height), QSize(1280, 720));
}

TEST(CommandLine, CapturesThatCannotBeMadeEndWithStatusOne) {
    const struct {
        const char* name;
        QStringList args;
        const char* err;
    } cases[] = {
        {"no camera", {QStringLiteral("--snapshot")}, "Mivo: no camera that Mivo accepts was found"},
        {"a format the camera lacks",
         {QStringLiteral("--simulated-camera"), QStringLiteral("--format"), QStringLiteral("123x45"),
          QStringLiteral("--snapshot")},
         "Mivo: the camera offers no format 123x45; it offers "},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh home, so nothing from one case can be found by the next.
        QTemporaryDir home;
        const Outcome run = RunMivo(c.args, home.path());
        EXPECT_EQ(run.code, 1) << c.name << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.err))) << c.name << run.err.toStdString();
        // Nothing was captured, so nothing is printed on standard output.
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
    }
}

// Connecting alone ends with status 0 and prints no path.
TEST(CommandLine, ConnectAloneWritesNothing) {
    QTemporaryDir home;
    const Outcome run = RunMivo({QStringLiteral("--simulated-camera"), QStringLiteral("--connect"),
                             QStringLiteral("--quit-when-done")},
                            home.path());
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

}  // namespace
