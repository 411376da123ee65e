// Deleting into the freedesktop trash of the user's home, whatever the
// working folder is and whatever of the trash is missing.
#include "FileTrash.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace mivo {
namespace {

// A home of its own (without ".local/share" unless a case makes it) and a
// working folder that stands for the program folder.
class FileTrash : public ::testing::Test {
protected:
    // Each case gets its own HOME and no XDG_DATA_HOME, so the trash is found from HOME alone. The
    // working folder moves to "program", so the tests can show that nothing is made relative to
    // it. The old values are saved first so TearDown can put them back.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("home")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("program")));
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("pictures")));
        oldHome_ = qgetenv("HOME");
        oldData_ = qgetenv("XDG_DATA_HOME");
        // qgetenv cannot tell an unset variable from one set to an empty value; this flag lets
        // TearDown unset the variable instead of setting it empty.
        hadData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        oldCurrent_ = QDir::currentPath();
        qputenv("HOME", Home().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        QDir::setCurrent(root_.path() + QStringLiteral("/program"));
    }
    // The working folder and the environment are restored so that later tests in the same process
    // see them unchanged.
    void TearDown() override {
        QDir::setCurrent(oldCurrent_);
        qputenv("HOME", oldHome_);
        if (hadData_) qputenv("XDG_DATA_HOME", oldData_);
        else qunsetenv("XDG_DATA_HOME");
    }
    QString Home() const { return root_.path() + QStringLiteral("/home"); }
    // This is the home trash expected whenever XDG_DATA_HOME is unset or not an absolute path.
    QString Trash() const { return Home() + QStringLiteral("/.local/share/Trash"); }
    // Writes the data into "pictures" and returns the full path. A second call with the same name
    // makes the file anew after the first was moved away. EXPECT is used because ASSERT cannot
    // appear in a function that returns a value.
    QString Picture(const QString& name, const QByteArray& data = "x") const {
        QFile f(root_.path() + QStringLiteral("/pictures/") + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    }
    // A missing file reads as empty, so a comparison with expected contents fails rather than
    // stopping the test.
    QByteArray Read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir root_;
    QByteArray oldHome_, oldData_;
    bool hadData_ = false;
    QString oldCurrent_;
};

TEST_F(FileTrash, HomeWithoutLocalShareGetsItsTrashAndTheWorkingFolderStaysClean) {
    const QString picture = Picture(QStringLiteral("Jpg_1.jpg"), "picture");
    QString error;
    ASSERT_TRUE(MoveFileToTrash(picture, &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_EQ(Read(Trash() + QStringLiteral("/files/Jpg_1.jpg")), "picture");
    const QByteArray info = Read(Trash() + QStringLiteral("/info/Jpg_1.jpg.trashinfo"));
    // The info must begin with the header, the absolute original path and the DeletionDate key;
    // the date changes from run to run, so only this prefix is compared.
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + QFile::encodeName(picture) + "\nDeletionDate=")) << info.toStdString();
    // An empty program folder shows that no part of the trash was made relative to the working
    // folder.
    EXPECT_TRUE(QDir(root_.path() + QStringLiteral("/program")).isEmpty());
    // The empty string stands for the Trash folder itself; it and both of its subfolders must have
    // mode 0700.
    for (const char* folder : {"", "/files", "/info"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(Trash() + QLatin1String(folder)).constData(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(FileTrash, TheDataHomeVariableChoosesTheTrash) {
    const QString data = root_.path() + QStringLiteral("/data home");
    qputenv("XDG_DATA_HOME", data.toUtf8());
    // An absolute XDG_DATA_HOME, here one with a blank in it, is used as it stands with "/Trash"
    // appended.
    EXPECT_EQ(HomeTrashFolder(), data + QStringLiteral("/Trash"));
    ASSERT_TRUE(MoveFileToTrash(Picture(QStringLiteral("a.bmp"))));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/Trash/files/a.bmp")));
    // A relative value is not a data home.
    qputenv("XDG_DATA_HOME", "relative");
    // "relative" is not absolute, so the trash falls back to the one under HOME.
    EXPECT_EQ(HomeTrashFolder(), Trash());
}

TEST_F(FileTrash, ASecondFileOfTheSameNameIsKeptBesideTheFirst) {
    const struct {
        const char* name;
        const char* second;
    } cases[] = {{"Jpg_2.jpg", "Jpg_2 2.jpg"}, {"Video.avi.part", "Video 2.avi.part"}, {"plain", "plain 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MoveFileToTrash(Picture(QLatin1String(c.name), "first")));
        ASSERT_TRUE(MoveFileToTrash(Picture(QLatin1String(c.name), "second")));
        EXPECT_EQ(Read(Trash() + QStringLiteral("/files/") + QLatin1String(c.name)), "first");
        EXPECT_EQ(Read(Trash() + QStringLiteral("/files/") + QLatin1String(c.second)), "second");
        // The info file takes the new name with ".trashinfo" appended.
        EXPECT_TRUE(QFile::exists(Trash() + QStringLiteral("/info/") + QLatin1String(c.second) + QStringLiteral(".trashinfo")));
    }
}

TEST_F(FileTrash, AFileLeftInTheTrashWithoutItsInfoIsNotOverwritten) {
    ASSERT_TRUE(QDir().mkpath(Trash() + QStringLiteral("/files")));
    ASSERT_TRUE(QDir().mkpath(Trash() + QStringLiteral("/info")));
    QFile orphan(Trash() + QStringLiteral("/files/a.jpg"));
    ASSERT_TRUE(orphan.open(QIODevice::WriteOnly));
    orphan.write("orphan");
    orphan.close();
    // The name "a.jpg" is taken in files even though info has no entry for it, so the new file
    // must go to "a 2.jpg", and no info is written under the orphan's name.
    ASSERT_TRUE(MoveFileToTrash(Picture(QStringLiteral("a.jpg"), "new")));
    EXPECT_EQ(Read(orphan.fileName()), "orphan");
    EXPECT_EQ(Read(Trash() + QStringLiteral("/files/a 2.jpg")), "new");
    EXPECT_FALSE(QFile::exists(Trash() + QStringLiteral("/info/a.jpg.trashinfo")));
}

TEST_F(FileTrash, OddCharactersArePercentEncodedInTheInfo) {
    const QString picture = Picture(QStringLiteral("50% grün #1.jpg"));
    ASSERT_TRUE(MoveFileToTrash(picture));
    const QByteArray info = Read(Trash() + QStringLiteral("/info/50% grün #1.jpg.trashinfo"));
    // "%" becomes %25, a blank %20, "ü" its UTF-8 bytes %C3%BC and "#" %23, while letters, digits,
    // "." and "/" stay as they are; the info file's own name keeps the raw characters.
    EXPECT_TRUE(info.contains("/pictures/50%25%20gr%C3%BCn%20%231.jpg\n")) << info.toStdString();
}

TEST_F(FileTrash, WhatCannotBeTrashedStaysAndSaysWhy) {
    QString error;
    EXPECT_FALSE(MoveFileToTrash(root_.path() + QStringLiteral("/pictures/none.jpg"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none.jpg")));
    // A folder is refused as well and stays where it is.
    EXPECT_FALSE(MoveFileToTrash(root_.path() + QStringLiteral("/pictures"), &error));
    EXPECT_TRUE(QFileInfo(root_.path() + QStringLiteral("/pictures")).isDir());
    // A trash that is a file, not a folder: nothing moves, nothing is made
    // in the working folder.
    ASSERT_TRUE(QDir().mkpath(Home() + QStringLiteral("/.local/share")));
    // A plain file sits where the Trash folder should be, so the folder cannot be made; the move
    // must fail, name the picture and leave it in place.
    QFile blocker(Trash());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString picture = Picture(QStringLiteral("kept.jpg"));
    error.clear();
    EXPECT_FALSE(MoveFileToTrash(picture, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("kept.jpg"))) << error.toStdString();
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_TRUE(QDir(root_.path() + QStringLiteral("/program")).isEmpty());
}

}  // namespace
}  // namespace mivo
