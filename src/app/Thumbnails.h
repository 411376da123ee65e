#pragma once
// Gallery thumbnails (no widgets): 128 x 96 pictures of BMP, JPEG and AVI
// files, and an in-memory cache so that paging back and forth decodes no file
// twice.
//
// A JPEG thumbnail is decoded at the smallest of the scales 1/8, 1/4 and 1/2
// whose picture still covers 128 x 96, then stretched to 128 x 96 (aspect
// ratio not kept); only a picture too small for any of them is decoded at full
// size. A file that cannot be read (missing, damaged, too large, not a
// picture) gives the placeholder picture, never an error: one bad file must not
// stop a listing.
// Thread rule: the free functions are reentrant (the program decodes on a
// worker thread, ThumbnailLoader); a ThumbnailCache belongs to the thread that
// uses it (the user-interface thread in the program).
#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <list>
#include <optional>

namespace mivo {

inline constexpr int kThumbWidth = 128;
inline constexpr int kThumbHeight = 96;

// A decoding scale: Num / Denom of the picture's size.
struct JpegScale {
    int Num = 1;
    int Denom = 1;
    friend bool operator==(const JpegScale&, const JpegScale&) = default;
};

// The smallest of 1/8, 1/4, 1/2 at which a width x height picture is still at
// least 128 x 96 (scaled sizes round up, as the decoder's do); 1/1 otherwise.
JpegScale ChooseJpegScale(int width, int height);

// Decodes a JPEG file at the scale ChooseJpegScale picks and stretches it to
// 128 x 96 BGR. `used`, when not null, receives the scale decoded at.
// Returns false (out untouched, *error set when not null) for a file that
// cannot be read or decodes only with a warning.
bool DecodeJpegThumbnail(const QString& path, QImage* out, JpegScale* used = nullptr, QString* error = nullptr);

// Loads a BMP file through the checked loader and stretches it to 128 x 96.
bool DecodeBmpThumbnail(const QString& path, QImage* out, QString* error = nullptr);

// Frame 8 of an AVI file (kAviStillFrame), stretched to 128 x 96 BGR. False
// (out untouched) for a file the frame reader cannot read, fewer than nine
// frames included. Blocks the calling thread while the frame is decoded.
bool ReadAviThumbnail(const QString& path, QImage* out);

// "<ProgramFolder>/Bitmap/ShowMap/Recording.bmp", or a plain grey 128 x 96
// picture when that file is missing.
QImage LoadPlaceholderPicture();

struct Thumbnail {
    QImage Picture;
    bool Placeholder = false;  // the file could not be read
};

// Decodes the thumbnail of a file listed under `kind` (ListKind): Picture is
// null and Placeholder set when it cannot be read. One of the program's own
// recordings that an earlier run left unfinished is repaired first.
Thumbnail DecodeThumbnail(const QString& path, int kind);

// Thumbnails by file, kept while the file's path, size and modification time
// stay the same; the least recently used entry goes when the cache is full.
// Failures are kept too, so a damaged file is not read again on every page.
class ThumbnailCache {
public:
    static constexpr int kDefaultCapacity = 300;
    explicit ThumbnailCache(int capacity = kDefaultCapacity);

    // The thumbnail of `path`, listed under `kind` (ListKind), decoded now
    // unless it is kept.
    Thumbnail Get(const QString& path, int kind);
    // The kept thumbnail of `path`, if the file has not changed since.
    std::optional<Thumbnail> Find(const QString& path);
    // Keeps a thumbnail decoded for `path` (the placeholder picture goes into
    // one that could not be read) and returns it as kept.
    Thumbnail Put(const QString& path, Thumbnail thumb);
    void Forget(const QString& path);
    // The placeholder picture, loaded once.
    const QImage& Placeholder();
    void Clear();
    int Size() const { return static_cast<int>(entries_.size()); }

    // Seam for tests and benchmarks: how many times a file was decoded (every
    // cache miss that opened a file, whatever its outcome).
    int DecodeCount() const { return decodes_; }

private:
    struct Entry {
        QString Path;
        std::int64_t Size = 0;
        std::int64_t ModifiedMs = 0;
        Thumbnail Thumb;
    };

    int capacity_;
    int decodes_ = 0;
    std::list<Entry> entries_;  // most recently used first
    QHash<QString, std::list<Entry>::iterator> index_;
    QImage placeholder_;
};

}  // namespace mivo
