#pragma once
// The gallery's listing rules (no widgets): which files of a list folder a tab
// shows, in which order, on which page, and the page counter's text.
//
// A tab lists one kind of file (index 0 BMP, 1 JPG, 2 AVI, as ListKind) in
// pages of five. Each listing reads the folder anew; only the page record
// survives between listings. User-interface thread only.
#include "Globalvar.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace mivo {

class ThumbnailCache;

inline constexpr int kThumbsPerPage = 5;
// The page buttons count from 0 to this value.
inline constexpr int kMaxPagePosition = 999;

// The page record of one tab.
struct FileListDate {
    int LastPage = 0;     // (number of files - 1) / 5, rounding toward zero
    int CurrentPage = 0;  // 0 <= CurrentPage <= LastPage after every listing
    // Full paths of the five slots of the page shown; a slot that becomes
    // empty keeps its previous text (an empty slot is told by the listing).
    std::array<QString, kThumbsPerPage> PageFiles;
    QString JumpToFile;        // a file just written, to be shown by the next listing
    bool JumpPending = false;  // the next listing positions on JumpToFile
};

// The extensions a tab lists, without the dot: "bmp"; "jpg", "jpeg"; "avi".
QStringList ListExtensions(int kind);

// The files of `folder` whose name ends in "." + `extension` (any case), as
// `folder` + "/" + name, in the order the file system returns them. Hidden
// files count; folders and broken links do not. A missing folder gives none.
QStringList FindFiles(const QString& folder, const QString& extension);

// Sorts full paths case-insensitively in the order of the default locale
// (QLocale()); names that differ only in case keep a fixed order.
void SortListFiles(QStringList& files);

// FindFiles for every extension of the kind, then sorted.
QStringList CollectListFiles(const QString& folder, int kind);

// Positions the record on a sorted listing: a pending jump moves to the page
// that holds JumpToFile (page 0 when it is not listed) and is consumed; then
// LastPage is set and CurrentPage clamped to it. Fills PageFiles for the
// filled slots and returns the five slots' files (empty text = empty slot).
// `jumped` tells whether a jump was consumed.
std::array<QString, kThumbsPerPage> PlaceListing(FileListDate& record, const QStringList& sorted,
                                                 bool* jumped = nullptr);

// The counter "%3.3d/%3.3d" of page CurrentPage + 1 of LastPage + 1: "001/003".
QString PageCounterText(const FileListDate& record);

// One slot of a listed page.
struct ListedSlot {
    QString Path;          // empty for an empty slot
    QImage Picture;        // the thumbnail, or the placeholder picture
    bool Placeholder = false;
    bool Pending = false;  // not decoded yet: the placeholder stands in
};

struct ListedPage {
    int FileCount = 0;
    bool Jumped = false;
    std::array<ListedSlot, kThumbsPerPage> Slots;
};

// One whole listing of a tab: collect, sort, place, and the thumbnails of the
// page's files (only those) through the cache. With `decodeMissing` false a
// thumbnail the cache does not hold is left Pending (for the worker thread).
ListedPage ListPage(int kind, const QString& folder, FileListDate& record, ThumbnailCache& cache,
                    bool decodeMissing = true);

}  // namespace mivo
