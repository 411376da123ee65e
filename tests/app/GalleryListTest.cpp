// The gallery's listing rules: which files a tab finds, their order, the page
// a listing lands on (paging, clamping after a delete, the jump to a file just
// written) and the counter; a listing opens only the files of its page.
#include "GalleryList.h"
#include "PictureFiles.h"
#include "Thumbnails.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace mivo;

namespace {

// Creates an empty file, or empties an existing one. A failed ASSERT here leaves only this helper,
// and the calling test goes on.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Keeps the last part of each path, so "/p/a.jpg" becomes "a.jpg". The comparisons then do not
// depend on the temporary folder.
QStringList Names(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths) names.append(path.section(QLatin1Char('/'), -1));
    return names;
}

// Paths "<folder>/Jpg_<n>.jpg" for n = 1..count, in their sorted order.
QStringList NumberedFiles(const QString& folder, int count) {
    QStringList files;
    // The number is padded to three digits, so "Jpg_007.jpg" sorts before "Jpg_011.jpg" and string
    // order equals number order up to 999.
    for (int n = 1; n <= count; ++n) files.append(folder + QStringLiteral("/Jpg_%1.jpg").arg(n, 3, 10, QLatin1Char('0')));
    return files;
}

// Runs a test body under a default locale, then restores the old one.
class LocaleScope {
public:
    // Keeps the current default locale before setting the new one. The destructor puts it back,
    // even when an assertion ends the scope early.
    explicit LocaleScope(const QLocale& locale) : old_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(old_); }

private:
    QLocale old_;
};

}  // namespace

TEST(GalleryFindFiles, EachTabFindsItsExtensionsInAnyCaseAndOnlyFiles) {
    QTemporaryDir dir;
    const QString f = dir.path();
    // Hidden, upper-case and mixed-case names are included, along with a near-miss extension, a
    // file named only "jpg" and a text file. A folder named like a picture is made as well. Only
    // regular files with a matching extension may be listed.
    for (const char* name : {"a.jpg", "B.JPEG", "c.Jpg", ".hidden.jpg", "d.bmp", "E.BMP", "v.avi", "x.jpgx",
                             "jpg", "notes.txt"})
        Touch(f + QLatin1Char('/') + QLatin1String(name));
    ASSERT_TRUE(QDir(f).mkdir(QStringLiteral("folder.jpg")));

    struct Case {
        int kind;
        QStringList names;
    } cases[] = {
        {kListBmp, {"d.bmp", "E.BMP"}},
        {kListJpg, {".hidden.jpg", "a.jpg", "B.JPEG", "c.Jpg"}},
        {kListAvi, {"v.avi"}},
    };
    for (const Case& c : cases) {
        const QStringList files = CollectListFiles(f, c.kind);
        EXPECT_EQ(Names(files), c.names) << "kind " << c.kind;
        // Every result is a full path inside the folder, not a bare name.
        for (const QString& file : files) EXPECT_TRUE(file.startsWith(f + QLatin1Char('/')));
    }
    // A folder given with a trailing separator yields the same paths.
    EXPECT_EQ(CollectListFiles(f + QLatin1Char('/'), kListBmp), CollectListFiles(f, kListBmp));
}

TEST(GalleryFindFiles, MissingFolderGivesNothing) {
    QTemporaryDir dir;
    // A folder that does not exist, and an empty folder name, both give an empty list rather than
    // an error.
    EXPECT_TRUE(FindFiles(dir.path() + QStringLiteral("/gone"), QStringLiteral("jpg")).isEmpty());
    EXPECT_TRUE(FindFiles(QString(), QStringLiteral("jpg")).isEmpty());
}

TEST(GallerySort, FullPathCaseInsensitiveInTheLocalesOrder) {
    struct Case {
        QStringList given;
        QStringList sorted;
    } cases[] = {
        {{"/p/B.jpeg", "/p/a.jpg"}, {"/p/a.jpg", "/p/B.jpeg"}},
        // Time-stamped names sort oldest first.
        {{"/p/Jpg_20240101120000.jpg", "/p/Jpg_20231231235959.jpg", "/p/jpg_20240101115959.jpg"},
         {"/p/Jpg_20231231235959.jpg", "/p/jpg_20240101115959.jpg", "/p/Jpg_20240101120000.jpg"}},
        // Names equal but for case keep a fixed order whatever the directory gave.
        {{"/p/a.jpg", "/p/A.jpg"}, {"/p/A.jpg", "/p/a.jpg"}},
        {{"/p/A.jpg", "/p/a.jpg"}, {"/p/A.jpg", "/p/a.jpg"}},
    };
    // The same orders must hold under the C, US English and German locales.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        const LocaleScope scope(locale);
        for (const Case& c : cases) {
            QStringList files = c.given;
            SortListFiles(files);
            EXPECT_EQ(files, c.sorted) << locale.name().toStdString() << ": " << c.given.join(' ').toStdString();
        }
    }
}

TEST(GalleryPaging, ElevenFilesMakeThreePages) {
    const QStringList files = NumberedFiles(QStringLiteral("/p"), 11);
    struct Case {
        int page;
        const char* counter;
        int filled;
    } cases[] = {{0, "001/003", 5}, {1, "002/003", 5}, {2, "003/003", 1}};
    for (const Case& c : cases) {
        FileListDate record;
        record.CurrentPage = c.page;
        const auto pageSlots = PlaceListing(record, files);
        EXPECT_EQ(record.LastPage, 2);
        EXPECT_EQ(record.CurrentPage, c.page);
        EXPECT_EQ(PageCounterText(record), QLatin1String(c.counter));
        int filled = 0;
        for (std::size_t s = 0; s < pageSlots.size(); ++s) {
            if (pageSlots[s].isEmpty()) continue;
            ++filled;
            // Slot s of page p holds files[p*5 + s]; for example, page 2 slot 0 holds files[10].
            EXPECT_EQ(pageSlots[s], files[c.page * 5 + static_cast<int>(s)]);
            // The record keeps a copy of each filled slot's path in PageFiles.
            EXPECT_EQ(record.PageFiles[s], pageSlots[s]);
        }
        EXPECT_EQ(filled, c.filled) << "page " << c.page;
    }
}

TEST(GalleryPaging, EmptyOrMissingFolderShowsPageOneOfOne) {
    FileListDate record;
    // An empty listing pulls the page back to 0. The counter reads "001/001" rather than
    // "000/000".
    record.CurrentPage = 4;  // left from an earlier listing of another folder
    const auto pageSlots = PlaceListing(record, {});
    EXPECT_EQ(record.LastPage, 0);
    EXPECT_EQ(record.CurrentPage, 0);
    EXPECT_EQ(PageCounterText(record), QStringLiteral("001/001"));
    for (const QString& slot : pageSlots) EXPECT_TRUE(slot.isEmpty());
}

TEST(GalleryPaging, DeletingTheOnlyFileOfTheLastPageFallsBackAPage) {
    QStringList files = NumberedFiles(QStringLiteral("/p"), 11);
    FileListDate record;
    record.CurrentPage = 2;
    PlaceListing(record, files);
    files.removeLast();
    // With ten files LastPage becomes 1, so the current page 2 is clamped to 1 and shows files[5]
    // to files[9].
    const auto pageSlots = PlaceListing(record, files);
    EXPECT_EQ(record.LastPage, 1);
    EXPECT_EQ(record.CurrentPage, 1);
    EXPECT_EQ(pageSlots[0], files[5]);
    EXPECT_EQ(pageSlots[4], files[9]);
    // The slot that became empty keeps its old text in the record only.
    files = files.mid(0, 6);
    const auto fewer = PlaceListing(record, files);
    EXPECT_TRUE(fewer[1].isEmpty());
    EXPECT_EQ(record.PageFiles[1], QStringLiteral("/p/Jpg_007.jpg"));
}

TEST(GalleryPaging, JumpGoesToThePageOfTheFileJustWritten) {
    const QStringList files = NumberedFiles(QStringLiteral("/p"), 11);
    struct Case {
        QString jumpTo;
        int startPage;
        int page;
    } cases[] = {
        {QStringLiteral("/p/Jpg_011.jpg"), 0, 2},
        {QStringLiteral("/p/Jpg_006.jpg"), 2, 1},
        {QStringLiteral("/p/Jpg_005.jpg"), 2, 0},
        {QStringLiteral("/p//Jpg_011.jpg"), 0, 2},   // the same file, written with a doubled separator
        {QStringLiteral("/p/Missing.jpg"), 2, 0},    // not listed: the first page
        {QString(), 1, 0},
    };
    for (const Case& c : cases) {
        FileListDate record;
        record.CurrentPage = c.startPage;
        record.JumpToFile = c.jumpTo;
        record.JumpPending = true;
        bool jumped = false;
        PlaceListing(record, files, &jumped);
        // A pending jump counts as done even when its file is not listed, and it is cleared either
        // way.
        EXPECT_TRUE(jumped);
        EXPECT_FALSE(record.JumpPending);
        EXPECT_EQ(record.CurrentPage, c.page) << c.jumpTo.toStdString();
    }
    // Without a pending jump the page stays where it was.
    FileListDate record;
    record.CurrentPage = 1;
    record.JumpToFile = QStringLiteral("/p/Jpg_011.jpg");
    bool jumped = true;
    PlaceListing(record, files, &jumped);
    EXPECT_FALSE(jumped);
    EXPECT_EQ(record.CurrentPage, 1);
}

TEST(GalleryPaging, CounterIsZeroPaddedToAtLeastThreeDigits) {
    struct Case {
        int current, last;
        const char* text;
    } cases[] = {{0, 0, "001/001"}, {1, 3, "002/004"}, {98, 99, "099/100"}, {999, 1200, "1000/1201"}};
    for (const Case& c : cases) {
        FileListDate record;
        record.CurrentPage = c.current;
        record.LastPage = c.last;
        EXPECT_EQ(PageCounterText(record), QLatin1String(c.text));
    }
}

TEST(GalleryListPage, OpensOnlyTheFilesOfThePageShown) {
    QTemporaryDir dir;
    QImage picture(160, 120, QImage::Format_BGR888);
    picture.fill(Qt::darkCyan);
    const QStringList files = NumberedFiles(dir.path(), 23);
    for (const QString& file : files) ASSERT_TRUE(SaveJpgFile(file, picture, 90, nullptr));

    ThumbnailCache cache;
    FileListDate record;
    record.JumpToFile = files.last();
    record.JumpPending = true;
    // The jump to the last of 23 files, index 22, gives page 22/5 = 4. That page holds files 20 to
    // 22 in three slots.
    const ListedPage page = ListPage(kListJpg, dir.path(), record, cache);
    EXPECT_EQ(page.FileCount, 23);
    EXPECT_TRUE(page.Jumped);
    EXPECT_EQ(record.CurrentPage, 4);
    // Three decodes prove that only the files of the page shown were opened, not all 23.
    EXPECT_EQ(cache.DecodeCount(), 3);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(page.Slots[s].Path, files[20 + s]);
        EXPECT_FALSE(page.Slots[s].Placeholder);
        EXPECT_EQ(page.Slots[s].Picture.size(), QSize(kThumbWidth, kThumbHeight));
    }
    // The slots past the last file have no path and no picture.
    EXPECT_TRUE(page.Slots[3].Path.isEmpty());
    EXPECT_TRUE(page.Slots[3].Picture.isNull());
}
