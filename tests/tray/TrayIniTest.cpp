// camtray's settings reader: what it reads from good and bad files, and how
// the camera's values are found in them.
#include "TrayIni.h"
#include "TraySettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace camtray;

namespace {

const QString kMain = QString::fromLatin1(kMainSection);

// Text parsed here reports its problems under the name camtray.ini, which the expected messages
// below start with.
IniData ParseText(const char* text) { return IniData::Parse(QByteArray(text), QStringLiteral("camtray.ini")); }

QString ValueOf(const IniData& d, const QString& section, const QString& name) {
    const IniValue* v = d.Find(section, name);
    // An absent value yields <missing>, so a failed lookup shows up as a readable mismatch.
    return v ? v->text : QStringLiteral("<missing>");
}

}  // namespace

TEST(TrayIni, ReadsSectionsWithoutCaseAndKeepsCommasAndFirstDuplicate) {
    IniData d = ParseText("\xEF\xBB\xBF; comment\r\n[Main]\r\nDriverDesc = Cam, model 2 \r\nname=first\nNAME=second\n"
                          "[main]\nname=third\nquoted=\"  padded \"\n");
    // Section and key match regardless of case; the inner comma stays while the spaces around the
    // value are trimmed.
    EXPECT_EQ(ValueOf(d, "MAIN", "driverdesc"), "Cam, model 2");
    EXPECT_EQ(ValueOf(d, "Main", "Name"), "first");
    EXPECT_EQ(ValueOf(d, "main", "quoted"), "  padded ");
    // Only the two repeats are reported; the BOM, the comment and the mixed line ends raise
    // nothing.
    ASSERT_EQ(d.Problems().size(), 2);
    EXPECT_EQ(d.Problems()[0], "camtray.ini:5: \"NAME\" given again, the first one is kept");
    EXPECT_TRUE(d.Problems()[1].startsWith("camtray.ini:7: "));
}

// A fault in one line costs only that line, so a=1 still reads. Whole-file faults (binary bytes,
// UTF-16, too large) leave nothing read. Each case gives exactly one problem.
TEST(TrayIni, BadInputIsLeftOutAndNamedByFileAndLine) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* problem;  // the start of the one problem expected
        bool valueRead;       // whether [s] a=1 still reads
    };
    // Eight valid bytes plus kMaxSettingsBytes semicolons put the file eight bytes over the limit.
    QByteArray big = "[s]\na=1\n" + QByteArray(kMaxSettingsBytes, ';');
    // The binary and UTF-16 cases give an explicit length because their bytes contain NUL, where a
    // plain literal would end.
    const Case cases[] = {
        {"no '='", "[s]\njust text\na=1\n", "f.ini:2: no '='", true},
        {"outside a section", "a=0\n[s]\na=1\n", "f.ini:1: value outside", true},
        {"open section", "[s\n[s]\na=1\n", "f.ini:1: section name", true},
        {"not UTF-8", "[s]\nb=\xC3\x28\na=1\n", "f.ini:2: not UTF-8", true},
        {"binary", QByteArray("[s]\na=1\n\0\x01\x02", 11), "f.ini: binary", false},
        {"UTF-16", QByteArray("\xFF\xFE[\0s\0]\0", 8), "f.ini: UTF-16", false},
        {"too large", big, "f.ini: larger than 65536", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniData d = IniData::Parse(c.bytes, QStringLiteral("f.ini"));
        ASSERT_EQ(d.Problems().size(), 1);
        EXPECT_TRUE(d.Problems()[0].startsWith(c.problem)) << qPrintable(d.Problems()[0]);
        EXPECT_EQ(d.Find("s", "a") != nullptr, c.valueRead);
    }
}

// Hex needs 0x or 0X, takes digits in either case and goes up to 0xFFFFFFFF. One past the top, a
// sign, inner space, empty text, a bare prefix, trailing letters and non-ASCII digits all yield
// nullopt.
TEST(TrayIni, DwordsAreDecimalOrHexWithinThirtyTwoBits) {
    const struct {
        const char* text;
        std::optional<quint32> value;
    } cases[] = {
        {"0", 0u},           {"2", 2u},          {"0x1F", 31u},      {"0XfF", 255u},     {"4294967295", 0xFFFFFFFFu},
        {"0xFFFFFFFF", 0xFFFFFFFFu},             {"4294967296", {}}, {"0x100000000", {}}, {"-1", {}},
        {"+1", {}},          {"1 2", {}},        {"", {}},           {"0x", {}},         {"12abc", {}},
        {"0xg", {}},         {"٣", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDword(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(TraySettings, FindsTheFirstReadableInstanceAndItsDriver) {
    IniData d = ParseText(
        "[SOFTWARE/Nexolv/Camvue/VND2UVC]\n"
        "instanceindex=3\nii0001=\nII0002=\\Registry\\MACHINE\\SYSTEM\\Ctl\\{6bdd}\\0003\\Settings\n"
        "ii0003=SYSTEM/Other/Settings\nDisplaySelection=0x2\n"
        "[system/ctl/{6BDD}/0003]\nDriverDesc=Cam, HD\n"
        "[SYSTEM/Ctl/{6bdd}/0003/Settings]\nButtonFunc=2\n");
    const CameraSettings s = ReadCameraSettings(d);
    EXPECT_EQ(s.InstanceIndex, 3u);
    EXPECT_EQ(s.DisplaySelection, 2u);
    // The instance section keeps the spelling of ii0002's value; DriverDesc comes from its parent
    // section, ButtonFunc from the section itself.
    EXPECT_EQ(s.InstanceSection, "SYSTEM/Ctl/{6bdd}/0003/Settings");
    EXPECT_EQ(s.DriverDesc, "Cam, HD");
    EXPECT_EQ(s.ButtonFunc, 2u);
    EXPECT_TRUE(d.Problems().isEmpty());
}

// Only ii0001 up to the smaller of InstanceIndex and 9999 are tried, lowest number first whatever
// the file order. Other suffixes are never used, and a count of 0 tries none. An empty expectation
// means no instance was found.
TEST(TraySettings, LooksOnlyAtInstancesPresentUpToTheCountAndNineThousandNineHundredNinetyNine) {
    const struct {
        const char* index;
        const char* instances;
        const char* expected;
    } cases[] = {
        {"4294967295", "ii9999=A/B/Settings\n", "A/B/Settings"},
        {"4294967295", "ii10000=A/B/Settings\nii0000=C/Settings\niix001=D/Settings\n", ""},
        {"1", "ii0002=A/B/Settings\n", ""},
        {"2", "ii0002=A/B/Settings\nii0001=C/D/Settings\n", "C/D/Settings"},
        {"0", "ii0001=A/B/Settings\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instances);
        IniData d = ParseText(qPrintable(QStringLiteral("[%1]\nInstanceIndex=%2\n%3").arg(kMain, c.index, c.instances)));
        EXPECT_EQ(ReadCameraSettings(d).InstanceSection, c.expected);
    }
}

TEST(TraySettings, UnreadableNumbersCountAsMissingAndAreReported) {
    IniData d = ParseText("[SOFTWARE/Nexolv/Camvue/VND2UVC]\nInstanceIndex=1\nDisplaySelection=-1\n");
    const CameraSettings s = ReadCameraSettings(d);
    EXPECT_FALSE(s.DisplaySelection.has_value());
    ASSERT_EQ(d.Problems().size(), 1);
    EXPECT_TRUE(d.Problems()[0].startsWith("camtray.ini:3: DisplaySelection \"-1\"")) << qPrintable(d.Problems()[0]);
}

TEST(TraySettings, TheUsersFileComesBeforeTheMachinesAndIsReadAnewEachTime) {
    // Both XDG variables point at empty temporary directories, so files on the host cannot
    // interfere; with no file present, Read reports not found.
    QTemporaryDir home, machine;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", machine.path().toLocal8Bit());
    IniFileSettings settings;
    EXPECT_TRUE(settings.Read().Problems().value(0).contains("not found"));

    auto write = [](const QString& root, const QByteArray& text) {
        QDir(root).mkpath(QStringLiteral("camtray"));
        QFile f(root + QStringLiteral("/camtray/camtray.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    // A machine file alone is used; a user file written later wins, because each Read looks at the
    // files again.
    write(machine.path(), "[s]\nfrom=machine\n");
    EXPECT_EQ(ValueOf(settings.Read(), "s", "from"), "machine");
    write(home.path(), "[s]\nfrom=user\n");
    EXPECT_EQ(ValueOf(settings.Read(), "s", "from"), "user");
    // An empty user file still shadows the machine one: nothing is read, and the problem ends in :
    // empty.
    write(home.path(), "");
    IniData empty = settings.Read();
    EXPECT_EQ(empty.Find("s", "from"), nullptr);
    EXPECT_TRUE(empty.Problems().value(0).endsWith(": empty"));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_DIRS");
}
