// Reading our small text files: what counts as text, the size bound, and
// keeping a damaged file aside under a free ".bad" name.
#include "FileAside.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mivo;

namespace {

// Builds UTF-16 bytes with the two-byte mark `\xFF\xFE` first, then each code unit low byte first.
// Only `QChar` units are written, so characters outside the basic plane would appear as their two
// surrogate units.
QByteArray Utf16Le(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Produces `size` bytes from a 32-bit xorshift generator (shifts 13, 17 and 5), keeping the top
// byte of each state. The bytes are the same on every run, so the "random bytes" case gets the
// same `NotText` result each time.
QByteArray RandomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = 2463534242u;  // a fixed sequence: the same bytes every run
    for (char& b : bytes) {
        // The comma operator runs the three xor-shifts in order, so each step uses the state the
        // previous one left.
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = char(x >> 24);
    }
    return bytes;
}

// Each test gets its own temporary directory. `QTemporaryDir` removes it and every file written
// into it when the fixture is destroyed.
class TextFileTest : public ::testing::Test {
protected:
    // Opening with `WriteOnly` truncates a `QFile`, so writing the same name twice replaces the
    // earlier contents. A failed open is only reported, and the path is still returned.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

}  // namespace

// Every case is written to the same `a.ini` and read back. The expected status shows which byte
// patterns `ReadTextFile` accepts as text.
TEST_F(TextFileTest, TellsTextFromWhatIsNot) {
    const QString japanese = QStringLiteral("[Japanese]\nExit->Caption=終了\n");
    // In the cut-off UTF-8 case, `left(indexOf("終") + 1)` keeps only the first of that character's
    // three UTF-8 bytes, leaving an unfinished sequence at the end. The NUL case is 8 text bytes
    // plus 4 zero bytes, 12 in all.
    const struct {
        const char* what;
        QByteArray bytes;
        TextFileStatus status;
    } cases[] = {
        {"UTF-8", japanese.toUtf8(), TextFileStatus::Read},
        {"UTF-8 with a mark", QByteArray("\xEF\xBB\xBF") + japanese.toUtf8(), TextFileStatus::Read},
        {"UTF-16 with a mark", Utf16Le(japanese), TextFileStatus::Read},
        {"empty", QByteArray(), TextFileStatus::Read},
        {"random bytes", RandomBytes(405), TextFileStatus::NotText},
        {"UTF-16 cut off in a character", Utf16Le(japanese).chopped(1), TextFileStatus::NotText},
        {"UTF-8 cut off in a character", japanese.toUtf8().left(japanese.toUtf8().indexOf("終") + 1), TextFileStatus::NotText},
        {"NUL bytes", QByteArray("[S]\nK=v\n\0\0\0\0", 12), TextFileStatus::NotText},
        {"UTF-16 without a mark", Utf16Le(japanese).mid(2), TextFileStatus::NotText},
    };
    // The file name stays the same across iterations, so each case overwrites the previous one's
    // bytes before reading.
    for (const auto& c : cases) {
        const TextFileRead read = ReadTextFile(Write(QStringLiteral("a.ini"), c.bytes));
        EXPECT_EQ(read.status, c.status) << c.what;
        if (c.status == TextFileStatus::Read) {
            // Both marked encodings must decode to exactly `japanese`, so the mark is not part of
            // `read.text`. An empty file must give a null `QString`, not an empty one.
            EXPECT_EQ(read.text, c.bytes.isEmpty() ? QString() : japanese) << c.what;
        } else {
            // Every `NotText` result must count as damaged and must carry a non-empty reason to
            // show the user.
            EXPECT_TRUE(read.damaged()) << c.what;
            EXPECT_FALSE(read.reason.isEmpty()) << c.what;
        }
    }
}

// The bound is inclusive: `kMaxTextFileBytes + 1` bytes gives `TooLarge`, while exactly
// `kMaxTextFileBytes` still reads.
TEST_F(TextFileTest, FilesOverTheBoundAreNotReadAndMissingOnesAreNotDamaged) {
    QByteArray large(kMaxTextFileBytes + 1, 'a');
    EXPECT_EQ(ReadTextFile(Write(QStringLiteral("large.ini"), large)).status, TextFileStatus::TooLarge);
    large.chop(1);
    EXPECT_EQ(ReadTextFile(Write(QStringLiteral("bound.ini"), large)).status, TextFileStatus::Read);
    // A device that never ends is bounded the same way.
    EXPECT_EQ(ReadTextFile(QStringLiteral("/dev/zero")).status, TextFileStatus::TooLarge);

    // A missing file is its own status and is not damaged, so it is never set aside. Passing a
    // directory yields `Unreadable` rather than `Missing`.
    const TextFileRead missing = ReadTextFile(dir_.path() + QStringLiteral("/none.ini"));
    EXPECT_EQ(missing.status, TextFileStatus::Missing);
    EXPECT_FALSE(missing.damaged());
    EXPECT_EQ(ReadTextFile(dir_.path()).status, TextFileStatus::Unreadable);
}

// `KeepFileAside` moves the file rather than copying it. The first free name is `<path>.bad`; once
// that exists, the next is `<path>.2.bad`.
TEST_F(TextFileTest, ADamagedFileIsKeptAsideUnderAFreeName) {
    const QString path = Write(QStringLiteral("UserSysInfo.ini"), "first");
    QString kept;
    ASSERT_TRUE(KeepFileAside(path, &kept));
    EXPECT_EQ(kept, path + QStringLiteral(".bad"));
    // Re-creates the original name with new contents, so the second move must find a different
    // free name.
    Write(QStringLiteral("UserSysInfo.ini"), "second");
    ASSERT_TRUE(KeepFileAside(path, &kept));
    EXPECT_EQ(kept, path + QStringLiteral(".2.bad"));
    // Both copies are whole; the name itself is free for the defaults.
    QFile first(path + QStringLiteral(".bad")), second(path + QStringLiteral(".2.bad"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "first");
    EXPECT_EQ(second.readAll(), "second");
    EXPECT_FALSE(QFile::exists(path));

    // With nothing left at `path`, the call fails. The error text must name the path in native
    // separators, so a user can find the file.
    QString error;
    EXPECT_FALSE(KeepFileAside(path, &kept, &error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
}
