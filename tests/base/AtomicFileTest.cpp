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

TEST_F(AtomicFileTest, FolderThatCannotHoldTheFileFailsAtOpen) {
    AtomicFile file(File("missing/picture.jpg"));
    EXPECT_FALSE(file.Open());
    EXPECT_FALSE(file.ErrorString().isEmpty());
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(Entries().isEmpty());
}
