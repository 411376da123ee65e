// Files written whole or not at all: the final name holds the old contents
// (or nothing) until every byte is written, a failed or abandoned write leaves
// no trace, a new file gets the user's usual permissions and a replaced one
// keeps its own.
#include "AtomicFile.h"
#include "FileSizeCap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace mivo;
using test::FileSizeCap;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    QString File(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    QStringList Entries() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    static QByteArray ReadAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void WriteAll(const QString& path, const QByteArray& data) {
        AtomicFile file(path);
        ASSERT_TRUE(file.Open() && file.Write(data.constData(), data.size()) && file.Commit()) << file.ErrorString().toStdString();
    }
    static mode_t Mode(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    void TearDown() override { WaitForBackgroundSyncs(); }

    QTemporaryDir dir_;
};

}  // namespace

TEST_F(AtomicFileTest, NewFileAppearsWholeWithTheUsersPermissions) {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    WriteAll(File("new.jpg"), QByteArray("picture bytes"));
    EXPECT_EQ(ReadAll(File("new.jpg")), QByteArray("picture bytes"));
    EXPECT_EQ(Mode(File("new.jpg")), 0666 & ~mask);
    EXPECT_EQ(Entries(), QStringList{"new.jpg"});
}

TEST_F(AtomicFileTest, ReplacedFileGetsTheNewBytesAndKeepsItsPermissions) {
    WriteAll(File("same.bmp"), QByteArray("old contents, longer than the new"));
    ASSERT_EQ(::chmod(QFile::encodeName(File("same.bmp")).constData(), 0640), 0);
    WriteAll(File("same.bmp"), QByteArray("new"));
    EXPECT_EQ(ReadAll(File("same.bmp")), QByteArray("new"));
    EXPECT_EQ(Mode(File("same.bmp")), mode_t(0640));
    EXPECT_EQ(Entries(), QStringList{"same.bmp"});
}

TEST_F(AtomicFileTest, FinalNameIsUntouchedUntilCommit) {
    WriteAll(File("kept.bmp"), QByteArray("old"));
    {
        AtomicFile file(File("kept.bmp"));
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("half of the new", 15));
        EXPECT_EQ(ReadAll(File("kept.bmp")), QByteArray("old"));
        EXPECT_EQ(Entries().size(), 2);  // the temporary file beside it
        // Abandoned without Commit: the temporary file goes.
    }
    EXPECT_EQ(ReadAll(File("kept.bmp")), QByteArray("old"));
    EXPECT_EQ(Entries(), QStringList{"kept.bmp"});
}

TEST_F(AtomicFileTest, WriteThatRunsOutOfSpaceFailsAndLeavesTheOldFile) {
    WriteAll(File("full.jpg"), QByteArray("old"));
    const QByteArray big(256 * 1024, 'x');
    for (const char* name : {"full.jpg", "fresh.jpg"}) {
        SCOPED_TRACE(name);
        AtomicFile file(File(QLatin1String(name)));
        bool ok;
        {
            FileSizeCap cap(4096);
            ok = file.Open() && file.Write(big.constData(), big.size()) && file.Commit();
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(file.ErrorString().isEmpty());
        EXPECT_FALSE(file.Commit());  // a failed file never commits later
    }
    EXPECT_EQ(ReadAll(File("full.jpg")), QByteArray("old"));
    EXPECT_EQ(Entries(), QStringList{"full.jpg"});
}

// A write that fails part-way names the system's reason, whether the bytes
// came in one piece (a JPEG) or row by row (a BMP), and whether the limit is
// hit in the first write or a later one.
TEST_F(AtomicFileTest, WriteThatFailsPartWayNamesTheRealReason) {
    struct Case {
        const char* name;
        qint64 piece;
        qint64 pieces;
    };
    const Case cases[] = {{"one piece", 64 * 1024, 1}, {"rows", 7776, 20}, {"small rows", 300, 100}};
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray piece(c.piece, 'r');
        AtomicFile file(File(QStringLiteral("part.bmp")));
        bool ok = file.Open();
        {
            FileSizeCap cap(8192);
            for (qint64 i = 0; ok && i < c.pieces; ++i) ok = file.Write(piece.constData(), piece.size());
            ok = ok && file.Commit();
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(file.ErrorString().toStdString(), reason.toStdString());
    }
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(AtomicFileTest, FolderThatCannotHoldTheFileFailsAtOpen) {
    AtomicFile file(File("missing/picture.jpg"));
    EXPECT_FALSE(file.Open());
    EXPECT_FALSE(file.ErrorString().isEmpty());
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(Entries().isEmpty());
}
