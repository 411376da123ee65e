// The udev rule that lets the user at the seat read the camera's snapshot
// button: valid for udev (`udevadm verify` where this udev has it, else our
// own check of udev's rule syntax), numbered before the rule that applies
// "uaccess", and matching the input devices of the accepted camera only.
#include "DeviceList.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace mivo;

namespace {

const QString kRuleFile = QStringLiteral(MIVO_SOURCE_DIR "/packaging/70-mivo-camera.rules");

// One "KEY{attribute}op"value"" of a rule.
struct Term {
    QString key, attribute, op, value;
};
using Rule = QList<Term>;

// udev's keys: those that only match, those that only assign, and those
// that can do either.
const QStringList kMatchKeys = {"ACTION", "DEVPATH", "KERNEL", "KERNELS", "SUBSYSTEM", "SUBSYSTEMS", "DRIVER",
                                "DRIVERS", "ATTRS", "TAGS", "TEST", "PROGRAM", "RESULT", "CONST", "SYSCTL"};
const QStringList kAssignKeys = {"OWNER", "GROUP", "MODE", "SECLABEL", "RUN", "LABEL", "GOTO", "IMPORT",
                                 "OPTIONS", "SYMLINK", "NAME"};
const QStringList kEitherKeys = {"ATTR", "ENV", "TAG"};
// Keys that need an {attribute}, and those that may have one.
const QStringList kNeedAttribute = {"ATTR", "ATTRS", "ENV", "CONST", "SYSCTL", "SECLABEL"};
const QStringList kMayHaveAttribute = {"TEST", "IMPORT", "RUN"};

// Parses the rules of a file the way udev reads them: one rule a line,
// terms separated by commas, values in double quotes. Problems name the line.
QList<Rule> ParseRules(const QString& text, QStringList* problems) {
    static const QRegularExpression term(
        QStringLiteral(R"re(\s*([A-Z_]+)(?:\{([^{}]+)\})?\s*(==|!=|\+=|-=|:=|=)\s*"((?:[^"\\]|\\.)*)"\s*(,|$))re"));
    QList<Rule> rules;
    int number = 0;
    for (const QString& line : text.split(u'\n')) {
        ++number;
        const QString where = QStringLiteral("line %1: ").arg(number);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#')) continue;
        if (line.endsWith(u'\\')) problems->append(where + QStringLiteral("continued lines are not checked"));
        Rule rule;
        for (qsizetype at = 0; !QStringView(line).mid(at).trimmed().isEmpty();) {
            const QRegularExpressionMatch m =
                term.match(line, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch()) {
                problems->append(where + QStringLiteral("cannot read \"%1\"").arg(line.mid(at)));
                break;
            }
            const Term t{m.captured(1), m.captured(2), m.captured(3), m.captured(4)};
            const bool matches = t.op == QLatin1String("==") || t.op == QLatin1String("!=");
            if (!kMatchKeys.contains(t.key) && !kAssignKeys.contains(t.key) && !kEitherKeys.contains(t.key))
                problems->append(where + QStringLiteral("unknown key %1").arg(t.key));
            else if (matches ? kAssignKeys.contains(t.key) : kMatchKeys.contains(t.key))
                problems->append(where + QStringLiteral("%1 cannot be used with %2").arg(t.key, t.op));
            if (kNeedAttribute.contains(t.key) && t.attribute.isEmpty())
                problems->append(where + QStringLiteral("%1 needs an {attribute}").arg(t.key));
            else if (!kNeedAttribute.contains(t.key) && !kMayHaveAttribute.contains(t.key) && !t.attribute.isEmpty())
                problems->append(where + QStringLiteral("%1 takes no {attribute}").arg(t.key));
            rule.append(t);
            at = m.capturedEnd(0);
        }
        rules.append(rule);
    }
    return rules;
}

QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Whether this machine's udevadm has the "verify" command (systemd 253 on).
bool UdevadmVerifies(QString* udevadm) {
    *udevadm = QStandardPaths::findExecutable(QStringLiteral("udevadm"));
    if (udevadm->isEmpty()) *udevadm = QStandardPaths::findExecutable(QStringLiteral("udevadm"), {"/sbin", "/usr/sbin", "/bin"});
    if (udevadm->isEmpty()) return false;
    QProcess p;
    p.start(*udevadm, {QStringLiteral("verify"), QStringLiteral("--help")});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

TEST(UdevRuleSyntax, ReadsRulesAndNamesWhatIsWrong) {
    const struct {
        const char* text;
        int rules;
        const char* problem;  // the start of the first problem, or "" for none
    } cases[] = {
        {"# comment\n\nSUBSYSTEM==\"input\", TAG+=\"uaccess\"\n", 1, ""},
        {"ATTRS{idVendor}==\"c0de\", MODE=\"0660\"", 1, ""},
        {"SUBSYSTEM==\"input\" TAG+=\"uaccess\"", 1, "line 1: cannot read"},  // no comma
        {"SUBSYSTEM==\"input\", TAG+=uaccess", 1, "line 1: cannot read"},      // no quotes
        {"SUBSYTEM==\"input\"", 1, "line 1: unknown key SUBSYTEM"},
        {"\nATTRS{idVendor}=\"c0de\"", 1, "line 2: ATTRS cannot be used with ="},
        {"MODE==\"0660\"", 1, "line 1: MODE cannot be used with =="},
        {"ATTRS==\"c0de\"", 1, "line 1: ATTRS needs an {attribute}"},
        {"KERNEL{x}==\"event*\"", 1, "line 1: KERNEL takes no {attribute}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QStringList problems;
        EXPECT_EQ(ParseRules(QString::fromLatin1(c.text), &problems).size(), c.rules);
        const QString first = problems.value(0);
        if (*c.problem == '\0') EXPECT_TRUE(problems.isEmpty()) << first.toStdString();
        else EXPECT_TRUE(first.startsWith(QLatin1String(c.problem))) << first.toStdString();
    }
}

TEST(UdevRule, IsValidForUdev) {
    QString udevadm;
    if (UdevadmVerifies(&udevadm)) {
        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        verify.start(udevadm, {QStringLiteral("verify"), kRuleFile});
        ASSERT_TRUE(verify.waitForFinished(30000));
        EXPECT_EQ(verify.exitCode(), 0) << verify.readAll().toStdString();
    }
    QStringList problems;
    const QList<Rule> rules = ParseRules(Read(kRuleFile), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_EQ(rules.size(), 1);
}

// uaccess is acted on by 73-seat-late.rules: a tag set by a later file
// would never reach the device node.
TEST(UdevRule, GrantsTheSeatTheCamerasInputDevicesOnly) {
    const int number = QFileInfo(kRuleFile).fileName().section(u'-', 0, 0).toInt();
    EXPECT_GT(number, 0);
    EXPECT_LT(number, 73);

    QStringList problems;
    const QList<Rule> rules = ParseRules(Read(kRuleFile), &problems);
    ASSERT_EQ(rules.size(), 1);
    const IdPair camera = LoadIdPairTable(QStringLiteral(MIVO_SOURCE_DIR "/resources/sys")).first();
    QStringList terms;
    for (const Term& t : rules[0])
        terms << t.key + (t.attribute.isEmpty() ? QString() : u'{' + t.attribute + u'}') + t.op + t.value;
    const QStringList needed = {
        QStringLiteral("SUBSYSTEM==input"),
        QStringLiteral("KERNEL==event*"),
        QStringLiteral("ATTRS{idVendor}==") + camera.vendorId.mid(4),
        QStringLiteral("ATTRS{idProduct}==") + camera.productId.mid(4),
        QStringLiteral("TAG+=uaccess"),
    };
    for (const QString& n : needed) EXPECT_TRUE(terms.contains(n)) << n.toStdString() << " in " << terms.join(u' ').toStdString();
    for (const QString& t : terms) EXPECT_FALSE(t.startsWith(QLatin1String("MODE")) || t.startsWith(QLatin1String("GROUP"))) << t.toStdString();
}
