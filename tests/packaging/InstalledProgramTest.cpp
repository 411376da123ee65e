// Mivo as `cmake --install` puts it into a prefix whose path has a space:
// the installed tree, the desktop entry, the terminal options without a
// display, and starts of the installed program (offscreen) through its bin/
// link, through its own file and through a link to that link, one of them
// from a folder nobody can write into. Each start shows the main window and
// ends cleanly when asked to (SIGTERM); nothing is written below the prefix.
#include "WaitFor.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <vector>

#include <gtest/gtest.h>

using mivo::test::WaitFor;

namespace {

const QString kBuildDir = QStringLiteral(MIVO_BUILD_DIR);
const QString kSourceDir = QStringLiteral(MIVO_SOURCE_DIR);
const QString kAppId = QStringLiteral(MIVO_APP_ID);

// Every entry below a folder (files and links, not following links) with
// what would show a write: size, modification time, link target.
QMap<QString, QString> Tree(const QString& root) {
    QMap<QString, QString> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        tree.insert(info.filePath().mid(root.size() + 1),
                    QStringLiteral("%1 %2 %3")
                        .arg(info.size())
                        .arg(info.lastModified().toMSecsSinceEpoch())
                        .arg(info.isSymLink() ? info.symLinkTarget() : QString()));
    }
    return tree;
}

// The files (not folders) below root, as paths relative to it.
QSet<QString> Files(const QString& root) {
    QSet<QString> files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files.insert(it.next().mid(root.size() + 1));
    return files;
}

QSet<QString> Prefixed(const QString& folder, const QSet<QString>& names) {
    QSet<QString> out;
    for (const QString& n : names) out.insert(folder + u'/' + n);
    return out;
}

// The value of a key in the first group of a desktop entry.
QString DesktopValue(const QString& file, const QString& key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("[Desktop Action")) break;
        if (line.startsWith(key.toUtf8() + '=')) return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return {};
}

class InstalledProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new QTemporaryDir;
        prefix_ = root_->path() + QStringLiteral("/Mivo prefix");
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(MIVO_CMAKE_COMMAND), {QStringLiteral("--install"), kBuildDir,
                                                           QStringLiteral("--prefix"), prefix_});
        installed_ = install.waitForFinished(120000) && install.exitStatus() == QProcess::NormalExit &&
                     install.exitCode() == 0;
        installLog_ = QString::fromLocal8Bit(install.readAll()).toStdString();
    }
    static void TearDownTestSuite() {
        delete root_;
        root_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

    static QString Prefix(const QString& relative) { return prefix_ + u'/' + relative; }

    // The environment of a start: a profile folder of its own (with a space
    // in its path); the GStreamer registry stays where it was, so that no
    // start has to scan every plug-in again.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!env.contains(QStringLiteral("XDG_CACHE_HOME")))
            env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir::homePath() + QStringLiteral("/.cache"));
        env.remove(QStringLiteral("USERPROFILE"));
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    QString home() const { return profile_.path() + QStringLiteral("/home folder"); }
    QString SettingsFile() const { return home() + QStringLiteral("/Corvanta Technology/Mivo-CAM/UserSysInfo.ini"); }

    static inline QTemporaryDir* root_ = nullptr;
    static inline QString prefix_;
    static inline bool installed_ = false;
    static inline std::string installLog_;
    QTemporaryDir profile_;
};

TEST_F(InstalledProgram, TreeHoldsTheProgramsTheirFoldersAndTheDesktopFilesOnly) {
    QSet<QString> expected = {
        QStringLiteral("bin/Mivo"),
        QStringLiteral("bin/camtray"),
        QStringLiteral("lib/mivo/Mivo"),
        QStringLiteral("lib/mivo/camtray"),
        QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"),
        QStringLiteral("lib/udev/rules.d/70-mivo-camera.rules"),
    };
    expected += Prefixed(QStringLiteral("lib/mivo/Bitmap"), Files(kBuildDir + QStringLiteral("/bin/Bitmap")));
    expected += Prefixed(QStringLiteral("lib/mivo/Lang"), Files(kSourceDir + QStringLiteral("/resources/lang")));
    expected += Prefixed(QStringLiteral("lib/mivo/Sys"), Files(kSourceDir + QStringLiteral("/resources/sys")));
    const QSet<QString> icons = Files(kBuildDir + QStringLiteral("/share/icons/hicolor"));
    ASSERT_GE(icons.size(), 4);
    expected += Prefixed(QStringLiteral("share/icons/hicolor"), icons);
    ASSERT_TRUE(expected.contains(QStringLiteral("lib/mivo/Bitmap/Icon.ico")));
    ASSERT_TRUE(expected.contains(QStringLiteral("lib/mivo/Lang/English.ini")));

    const QSet<QString> installed = Files(prefix_);
    QStringList missing(expected.begin(), expected.end()), extra(installed.begin(), installed.end());
    missing.removeIf([&](const QString& p) { return installed.contains(p); });
    extra.removeIf([&](const QString& p) { return expected.contains(p); });
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    EXPECT_TRUE(extra.isEmpty()) << extra.join(u' ').toStdString();

    for (const char* program : {"Mivo", "camtray"}) {
        const QFileInfo link(Prefix(QStringLiteral("bin/") + QLatin1String(program)));
        EXPECT_TRUE(link.isSymLink()) << program;
        EXPECT_EQ(link.canonicalFilePath(), QFileInfo(Prefix(QStringLiteral("lib/mivo/") + QLatin1String(program))).canonicalFilePath());
        EXPECT_TRUE(link.isExecutable()) << program;
    }
    // The desktop picks an icon by its folder's size.
    const QRegularExpression size(QStringLiteral("^(\\d+)x\\1/apps/") + QRegularExpression::escape(kAppId) + QStringLiteral("\\.png$"));
    for (const QString& icon : icons) {
        const QRegularExpressionMatch m = size.match(icon);
        ASSERT_TRUE(m.hasMatch()) << icon.toStdString();
        const int n = m.captured(1).toInt();
        EXPECT_EQ(QImage(Prefix(QStringLiteral("share/icons/hicolor/") + icon)).size(), QSize(n, n)) << icon.toStdString();
    }
}

TEST_F(InstalledProgram, DesktopEntryIsValidAndNamesTheInstalledProgramAndIcon) {
    const QString entry = Prefix(QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (scripts/setup installs it)";
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {entry});
    ASSERT_TRUE(validate.waitForFinished(30000));
    const QString output = QString::fromUtf8(validate.readAll());
    EXPECT_EQ(validate.exitCode(), 0) << output.toStdString();
    // Hints may stay: Graphics and Science are both main categories, on purpose.
    EXPECT_FALSE(output.contains(QLatin1String(": error:")) || output.contains(QLatin1String(": warning:")))
        << output.toStdString();

    EXPECT_EQ(DesktopValue(entry, QStringLiteral("Name")), QStringLiteral("Mivo"));
    EXPECT_EQ(DesktopValue(entry, QStringLiteral("GenericName")), QStringLiteral("Microscope Camera Viewer"));
    EXPECT_EQ(DesktopValue(entry, QStringLiteral("Categories")), QStringLiteral("Graphics;Photography;Science;"));
    EXPECT_TRUE(QFileInfo(Prefix(QStringLiteral("bin/") + DesktopValue(entry, QStringLiteral("Exec")))).isExecutable());
    const QString icon = DesktopValue(entry, QStringLiteral("Icon"));
    EXPECT_EQ(icon, kAppId);
    EXPECT_TRUE(QFile::exists(Prefix(QStringLiteral("share/icons/hicolor/48x48/apps/") + icon + QStringLiteral(".png"))));
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\nExec=Mivo --simulated-camera\n"));
}

// The command line is answered on the terminal, with no display to open a
// window on (the X11 platform is asked for and there is no server): --help
// and --version end with 0, an option or argument the program does not know
// with a usage message and 2.
TEST_F(InstalledProgram, CommandLinesNeedNoDisplay) {
    const struct {
        const char* program;
        std::vector<const char*> args;
        int code;
        QString out;  // the start of standard output
        QString err;  // the start of standard error
    } cases[] = {
        {"bin/Mivo", {"--help"}, 0, QStringLiteral("Usage: Mivo [--simulated-camera] [--frame-statistics]\n"), {}},
        {"bin/Mivo", {"--version"}, 0, QStringLiteral("Mivo " MIVO_VERSION "\n"), {}},
        {"bin/Mivo", {"--no-such-option"}, 2, {},
         QStringLiteral("Mivo: unknown option or argument \"--no-such-option\"\nUsage: Mivo [--simulated-camera] [--frame-statistics]\n")},
        {"bin/Mivo", {"--simulated-camera", "picture.jpg"}, 2, {},
         QStringLiteral("Mivo: unknown option or argument \"picture.jpg\"\n")},
        {"bin/camtray", {"--help"}, 0, QStringLiteral("Usage: camtray [--help]\n"), {}},
        {"bin/camtray", {"--no-such-option"}, 2, {},
         QStringLiteral("camtray: unknown option or argument \"--no-such-option\"\nUsage: camtray [--help]\n")},
    };
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const auto& c : cases) {
        QStringList args;
        for (const char* a : c.args) args << QString::fromLatin1(a);
        SCOPED_TRACE(std::string(c.program) + ' ' + args.join(u' ').toStdString());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(Prefix(QLatin1String(c.program)), args);
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(p.exitCode(), c.code) << err.toStdString();
        EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
        EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
        if (c.out.isEmpty()) EXPECT_EQ(out, QString());
    }
}

struct StartCase {
    const char* name;
    const char* program;  // below the prefix; "@" + a link made by the test to bin/Mivo
    const char* folder;   // where it starts: "/proc" (nobody may write there), "@prefix"
    bool simulatedCamera;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class InstalledProgramStart : public InstalledProgram, public ::testing::WithParamInterface<StartCase> {};

TEST_P(InstalledProgramStart, ShowsTheMainWindowAndEndsCleanlyWhenAsked) {
    const StartCase& c = GetParam();
    QString program = Prefix(QString::fromLatin1(c.program));
    if (c.program[0] == '@') {  // a user's own link, in a folder with a space, to the bin/ link
        program = profile_.path() + QStringLiteral("/my programs/Mivo viewer");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
        ASSERT_TRUE(QFile::link(Prefix(QStringLiteral("bin/Mivo")), program));
    }
    const QString folder = QLatin1String(c.folder) == QLatin1String("@prefix") ? prefix_ : QString::fromLatin1(c.folder);
    ASSERT_TRUE(QDir().mkpath(home()));
    const QMap<QString, QString> before = Tree(prefix_);

    QProcess mivo;
    mivo.setProcessEnvironment(Environment());
    mivo.setWorkingDirectory(folder);
    mivo.start(program, c.simulatedCamera ? QStringList{QStringLiteral("--simulated-camera")} : QStringList{});
    ASSERT_TRUE(mivo.waitForStarted(10000)) << mivo.errorString().toStdString();
    // The main window writes the settings file as it is made (after the
    // splash); the signal's handler is in place long before.
    const bool made = WaitFor([&] { return QFile::exists(SettingsFile()) || mivo.state() == QProcess::NotRunning; }, 60000);
    const bool running = mivo.state() == QProcess::Running;
    if (running) ::kill(pid_t(mivo.processId()), SIGTERM);
    const bool ended = mivo.waitForFinished(60000);
    if (!ended) {
        mivo.kill();
        mivo.waitForFinished(10000);
    }
    const std::string errors = mivo.readAllStandardError().toStdString();
    ASSERT_TRUE(made && running) << "the main window was not made\n" << errors;
    ASSERT_TRUE(ended) << "did not end on SIGTERM\n" << errors;
    // Ending by the signal's default action would be a CrashExit: the clean
    // path (the window closed, settings saved, exec() returned) exits with 0,
    // and it only runs once the main window is shown.
    EXPECT_EQ(mivo.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(mivo.exitCode(), 0) << errors;
    EXPECT_TRUE(QFile::exists(SettingsFile()));
    EXPECT_EQ(Tree(prefix_), before) << "something was written below the prefix";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InstalledProgramStart,
    ::testing::Values(StartCase{"BinLinkFromAnUnwritableFolder", "bin/Mivo", "/proc", true},
                      StartCase{"ProgramFileFromThePrefix", "lib/mivo/Mivo", "@prefix", false},
                      StartCase{"LinkToTheBinLink", "@", "/proc", true}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
