#include "GalleryList.h"

#include "Thumbnails.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace mivo {

QStringList ListExtensions(int kind) {
    switch (kind) {
    case kListBmp:
        return {QStringLiteral("bmp")};
    case kListJpg:
        return {QStringLiteral("jpg"), QStringLiteral("jpeg")};
    case kListAvi:
        return {QStringLiteral("avi")};
    default:
        return {};
    }
}

QStringList FindFiles(const QString& folder, const QString& extension) {
    QStringList found;
    if (folder.isEmpty()) return found;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // Name filters match without regard to case unless QDir::CaseSensitive is given.
    QDirIterator it(folder, {QStringLiteral("*.") + extension}, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        found.append(prefix + it.fileName());
    }
    return found;
}

void SortListFiles(QStringList& files) {
    // Names equal but for case (possible on Linux) fall back to a plain
    // comparison, so the order never depends on the directory's order.
    const auto tieBreak = [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; };
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    if (collator.locale().language() == QLocale::C) {
        // The C locale has no collation: Qt's sort keys there ignore the case
        // setting, so compare the texts directly.
        std::sort(files.begin(), files.end(), [&](const QString& a, const QString& b) {
            const int c = QString::compare(a, b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : tieBreak(a, b);
        });
        return;
    }
    // One sort key per file: a directory of thousands of names is sorted by
    // comparing bytes instead of collating every pair anew.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(files.size()));
    for (const QString& file : files) keys.push_back(collator.sortKey(file));
    std::vector<qsizetype> order(static_cast<std::size_t>(files.size()));
    std::iota(order.begin(), order.end(), qsizetype{0});
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
        return c != 0 ? c < 0 : tieBreak(files[a], files[b]);
    });
    QStringList sorted;
    sorted.reserve(files.size());
    for (qsizetype i : order) sorted.append(files[i]);
    files = std::move(sorted);
}

QStringList CollectListFiles(const QString& folder, int kind) {
    QStringList files;
    for (const QString& extension : ListExtensions(kind)) files += FindFiles(folder, extension);
    SortListFiles(files);
    return files;
}

namespace {

// The position of a file in the listing: the same text first, else the same
// path once cleaned ("//", "/./"), else the same path but for case.
qsizetype FindListed(const QStringList& sorted, const QString& file) {
    if (file.isEmpty()) return -1;
    qsizetype i = sorted.indexOf(file);
    if (i >= 0) return i;
    const QString clean = QDir::cleanPath(file);
    for (i = 0; i < sorted.size(); ++i)
        if (QDir::cleanPath(sorted[i]) == clean) return i;
    for (i = 0; i < sorted.size(); ++i)
        if (QDir::cleanPath(sorted[i]).compare(clean, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

std::array<QString, kThumbsPerPage> PlaceListing(FileListDate& record, const QStringList& sorted, bool* jumped) {
    if (jumped) *jumped = false;
    if (record.JumpPending) {
        const qsizetype i = FindListed(sorted, record.JumpToFile);
        record.CurrentPage = static_cast<int>(i / kThumbsPerPage);  // -1 / 5 == 0
        record.JumpPending = false;
        if (jumped) *jumped = true;
    }
    const qsizetype count = sorted.size();
    record.LastPage = static_cast<int>((count - 1) / kThumbsPerPage);
    if (record.CurrentPage > record.LastPage) record.CurrentPage = record.LastPage;
    if (record.CurrentPage < 0) record.CurrentPage = 0;

    std::array<QString, kThumbsPerPage> pageSlots;
    for (int s = 0; s < kThumbsPerPage; ++s) {
        const qsizetype n = qsizetype{record.CurrentPage} * kThumbsPerPage + s;
        if (n >= count) continue;
        pageSlots[static_cast<std::size_t>(s)] = sorted[n];
        record.PageFiles[static_cast<std::size_t>(s)] = sorted[n];
    }
    return pageSlots;
}

QString PageCounterText(const FileListDate& record) {
    return QString::asprintf("%3.3d/%3.3d", record.CurrentPage + 1, record.LastPage + 1);
}

ListedPage ListPage(int kind, const QString& folder, FileListDate& record, ThumbnailCache& cache,
                    bool decodeMissing) {
    const QStringList files = CollectListFiles(folder, kind);
    ListedPage page;
    page.FileCount = static_cast<int>(files.size());
    const auto pageSlots = PlaceListing(record, files, &page.Jumped);
    for (std::size_t s = 0; s < pageSlots.size(); ++s) {
        if (pageSlots[s].isEmpty()) continue;
        if (!decodeMissing && !cache.Find(pageSlots[s])) {
            page.Slots[s] = ListedSlot{pageSlots[s], cache.Placeholder(), true, true};
            continue;
        }
        const Thumbnail thumb = cache.Get(pageSlots[s], kind);
        page.Slots[s] = ListedSlot{pageSlots[s], thumb.Picture, thumb.Placeholder, false};
    }
    return page;
}

}  // namespace mivo
