#include "PictureFiles.h"

#include "AtomicFile.h"
#include "BgrPicture.h"
#include "FileErrors.h"
#include "JpegDecompressor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace mivo {
namespace {

using file_errors::Fail;
using file_errors::Shown;
namespace msg = file_errors;

// The texts name the file in quotes, as the user's system writes its path.
QString Quoted(const QString& path) { return QLatin1Char('"') + Shown(path) + QLatin1Char('"'); }
QString Says(const char* key, const QString& path) { return msg::Text(key).arg(Quoted(path)); }

// A picture not saved: for a reason of the system's (disk full, no
// permission) with that reason, else without one.
QString WriteError(const QString& path, const QString& systemReason = QString()) {
    return systemReason.isEmpty() ? Says(msg::kPictureNotSaved, path)
                                  : Says(msg::kPictureNotWritten, path).arg(systemReason);
}

bool TooManyPixels(std::int64_t width, std::int64_t height) { return width * height > kMaxLoadPixels; }

QString TooLargeError(const QString& path, std::int64_t width, std::int64_t height) {
    return Says(msg::kPictureTooLarge, path)
        .arg(width)
        .arg(height)
        .arg(kMaxLoadPixels / 1'000'000);
}

QString NoMemoryError(const QString& path, std::int64_t width, std::int64_t height) {
    return Says(msg::kPictureNoMemory, path).arg(width).arg(height);
}

// Opens a regular file for reading and checks its size against the limit.
bool OpenForLoading(QFile& file, QString* error) {
    const QString path = file.fileName();
    const QFileInfo info(path);
    // A folder of that name is no file either.
    if (!info.exists() || !info.isFile()) return Fail(error, Says(msg::kFileMissing, path));
    if (!file.open(QIODevice::ReadOnly)) return Fail(error, Says(msg::kFileNotRead, path).arg(file.errorString()));
    if (file.size() > kMaxLoadFileBytes)
        return Fail(error, Says(msg::kFileTooLarge, path)
                               .arg(file.size())
                               .arg(kMaxLoadFileBytes / (1024 * 1024)));
    return true;
}

// ---- BMP -------------------------------------------------------------------

constexpr int kBmpFileHeaderBytes = 14;
constexpr int kBmpInfoHeaderBytes = 40;
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

template <typename T>
void Put(uchar*& at, T value) {
    qToLittleEndian(value, at);
    at += sizeof(T);
}

template <typename T>
T Get(const uchar* at) {
    return qFromLittleEndian<T>(at);
}

// Bytes of one stored row: padded to a multiple of 4.
std::int64_t BmpRowBytes(std::int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

struct BmpHeader {
    std::uint32_t dataOffset = 0;
    std::uint32_t infoSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows, always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kBiRgb;
};

// Reads and checks the headers; on success the file's pixel data are known to
// lie within the file (for the uncompressed kinds) and the size is within limits.
bool ReadBmpHeader(QFile& file, BmpHeader* header, QString* error) {
    const QString path = file.fileName();
    const QString notBmp = Says(msg::kNotBmpPicture, path);
    const QString damaged = Says(msg::kPictureDamaged, path);  // shorter than its picture data
    const std::int64_t fileBytes = file.size();

    std::array<uchar, kBmpFileHeaderBytes + kBmpInfoHeaderBytes> raw{};
    const qint64 got = file.read(reinterpret_cast<char*>(raw.data()), raw.size());
    if (got < kBmpFileHeaderBytes + 4 || raw[0] != 'B' || raw[1] != 'M') return Fail(error, notBmp);

    BmpHeader h;
    h.dataOffset = Get<std::uint32_t>(&raw[10]);
    h.infoSize = Get<std::uint32_t>(&raw[14]);
    const uchar* info = &raw[kBmpFileHeaderBytes];
    int planes = 0;
    if (h.infoSize == 12) {  // the old core header: 16-bit sizes
        if (got < kBmpFileHeaderBytes + 12) return Fail(error, damaged);
        h.width = Get<std::uint16_t>(info + 4);
        h.height = Get<std::uint16_t>(info + 6);
        planes = Get<std::uint16_t>(info + 8);
        h.bitsPerPixel = Get<std::uint16_t>(info + 10);
    } else {
        constexpr std::array<std::uint32_t, 6> kInfoSizes{40, 52, 56, 64, 108, 124};
        if (std::find(kInfoSizes.begin(), kInfoSizes.end(), h.infoSize) == kInfoSizes.end()) return Fail(error, notBmp);
        if (got < kBmpFileHeaderBytes + kBmpInfoHeaderBytes) return Fail(error, damaged);
        h.width = Get<std::int32_t>(info + 4);
        const std::int64_t height = Get<std::int32_t>(info + 8);
        h.topDown = height < 0;
        h.height = height < 0 ? -height : height;
        planes = Get<std::uint16_t>(info + 12);
        h.bitsPerPixel = Get<std::uint16_t>(info + 14);
        h.compression = Get<std::uint32_t>(info + 16);
    }
    if (h.width <= 0 || h.height <= 0 || planes != 1) return Fail(error, notBmp);

    const bool packed = h.compression == kBiRgb || h.compression == kBiBitfields;
    const bool known =
        (h.compression == kBiRgb && (h.bitsPerPixel == 1 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8 ||
                                     h.bitsPerPixel == 16 || h.bitsPerPixel == 24 || h.bitsPerPixel == 32)) ||
        (h.compression == kBiBitfields && (h.bitsPerPixel == 16 || h.bitsPerPixel == 32)) ||
        (h.compression == kBiRle8 && h.bitsPerPixel == 8 && !h.topDown) ||
        (h.compression == kBiRle4 && h.bitsPerPixel == 4 && !h.topDown);
    if (!known)
        return Fail(error, Says(msg::kBmpKindUnreadable, path)
                               .arg(h.bitsPerPixel)
                        .arg(h.compression));
    if (TooManyPixels(h.width, h.height)) return Fail(error, TooLargeError(path, h.width, h.height));

    if (h.dataOffset < kBmpFileHeaderBytes + h.infoSize || h.dataOffset >= fileBytes) return Fail(error, damaged);
    if (packed && h.dataOffset + BmpRowBytes(h.width, h.bitsPerPixel) * h.height > fileBytes)
        return Fail(error, damaged);
    *header = h;
    return true;
}

// The common case, and the one this program writes: uncompressed 24-bit rows
// are read straight into the picture's rows (both are padded to 4 bytes).
bool ReadBmp24(QFile& file, const BmpHeader& h, QImage* out, QString* error) {
    const QString path = file.fileName();
    QImage picture(static_cast<int>(h.width), static_cast<int>(h.height), QImage::Format_BGR888);
    if (picture.isNull()) return Fail(error, NoMemoryError(path, h.width, h.height));
    const qint64 rowBytes = BmpRowBytes(h.width, 24);
    Q_ASSERT(rowBytes == picture.bytesPerLine());
    if (!file.seek(h.dataOffset)) return Fail(error, Says(msg::kFileNotRead, path).arg(file.errorString()));
    for (std::int64_t i = 0; i < h.height; ++i) {
        const int y = static_cast<int>(h.topDown ? i : h.height - 1 - i);
        if (file.read(reinterpret_cast<char*>(picture.scanLine(y)), rowBytes) != rowBytes)
            return Fail(error, Says(msg::kPictureDamaged, path));  // its picture data end early
    }
    *out = std::move(picture);
    return true;
}

bool ReadBmpOther(QFile& file, const BmpHeader& h, QImage* out, QString* error) {
    const QString path = file.fileName();
    if (!file.seek(0)) return Fail(error, Says(msg::kFileNotRead, path).arg(file.errorString()));
    QImageReader reader(&file, "bmp");
    // The header was checked already; this bounds what the reader may allocate
    // should it see the file differently (4 bytes a pixel, in MB, rounded up).
    reader.setAllocationLimit(static_cast<int>((kMaxLoadPixels * 4 + (1 << 20) - 1) >> 20));
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) return Fail(error, Says(msg::kPictureDamaged, path));
    if (picture.width() != h.width || picture.height() != h.height)
        return Fail(error, Says(msg::kPictureDamaged, path));  // its size does not match its header
    picture = AsBgr(picture);
    if (picture.isNull()) return Fail(error, NoMemoryError(path, h.width, h.height));
    *out = std::move(picture);
    return true;
}

// ---- JPEG ------------------------------------------------------------------

// One compressor per thread, kept with its output buffer so that saving one
// frame after another allocates nothing. Buffers above kKeepBytes are let go
// after each use so one huge picture does not pin its memory for good.
class JpegCompressor {
public:
    static constexpr unsigned long kKeepBytes = 32ul * 1024 * 1024;

    ~JpegCompressor() {
        tjFree(buffer_);
        if (handle_) tjDestroy(handle_);
    }

    // Encodes; on success data()/size() hold the JPEG until the next call.
    bool Encode(const QImage& bgr, int quality, QString* reason) {
        if (!handle_) handle_ = tjInitCompress();
        if (!handle_) {
            *reason = QString::fromUtf8(tjGetErrorStr2(nullptr));
            return false;
        }
        const unsigned long need = tjBufSize(bgr.width(), bgr.height(), TJSAMP_420);
        if (need == static_cast<unsigned long>(-1)) {
            *reason = QString::fromUtf8(tjGetErrorStr2(nullptr));
            return false;
        }
        if (capacity_ < need) {
            tjFree(buffer_);
            const unsigned long bytes = std::min<unsigned long>(need, std::numeric_limits<int>::max());
            buffer_ = tjAlloc(static_cast<int>(bytes));
            capacity_ = buffer_ ? bytes : 0;
            if (!buffer_) {
                *reason = QStringLiteral("not enough memory");
                return false;
            }
        }
        size_ = capacity_;
        const int rc = tjCompress2(handle_, bgr.constBits(), bgr.width(), static_cast<int>(bgr.bytesPerLine()),
                                   bgr.height(), TJPF_BGR, &buffer_, &size_, TJSAMP_420, quality, TJFLAG_NOREALLOC);
        if (rc != 0) {
            *reason = QString::fromUtf8(tjGetErrorStr2(handle_));
            tjDestroy(handle_);  // start the next picture from a fresh handle
            handle_ = nullptr;
            return false;
        }
        return true;
    }

    const char* data() const { return reinterpret_cast<const char*>(buffer_); }
    qint64 size() const { return static_cast<qint64>(size_); }

    void Trim() {
        if (capacity_ > kKeepBytes) {
            tjFree(buffer_);
            buffer_ = nullptr;
            capacity_ = 0;
        }
    }

private:
    tjhandle handle_ = nullptr;
    unsigned char* buffer_ = nullptr;
    unsigned long capacity_ = 0;
    unsigned long size_ = 0;
};


}  // namespace

bool SaveBmpFile(const QString& path, const QImage& image, QString* error, const PictureScale& scale) {
    if (image.isNull()) return Fail(error, WriteError(path));  // an empty picture
    const QImage bgr = AsBgr(image);
    if (bgr.isNull()) return Fail(error, WriteError(path));  // no memory for the copy
    const std::int64_t width = bgr.width();
    const std::int64_t height = bgr.height();
    const std::int64_t rowBytes = BmpRowBytes(width, 24);
    const std::int64_t dataBytes = rowBytes * height;
    const std::int64_t fileBytes = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + dataBytes;
    if (fileBytes > std::numeric_limits<std::int32_t>::max())
        return Fail(error, WriteError(path));  // too large for a BMP file

    std::array<uchar, kBmpFileHeaderBytes + kBmpInfoHeaderBytes> header{};
    uchar* at = header.data();
    *at++ = 'B';
    *at++ = 'M';
    Put<std::uint32_t>(at, static_cast<std::uint32_t>(fileBytes));
    Put<std::uint32_t>(at, 0);  // reserved
    Put<std::uint32_t>(at, kBmpFileHeaderBytes + kBmpInfoHeaderBytes);
    Put<std::uint32_t>(at, kBmpInfoHeaderBytes);
    Put<std::int32_t>(at, static_cast<std::int32_t>(width));
    Put<std::int32_t>(at, static_cast<std::int32_t>(height));  // positive: rows bottom-up
    Put<std::uint16_t>(at, 1);                                 // planes
    Put<std::uint16_t>(at, 24);                                // bits per pixel
    Put<std::uint32_t>(at, kBiRgb);
    Put<std::uint32_t>(at, static_cast<std::uint32_t>(dataBytes));
    // Pixels per metre of the specimen; 0 (not given) without a scale.
    Put<std::int32_t>(at, scale.Known() ? BmpPixelsPerMetre(scale.pixelsPerMM_x) : 0);
    Put<std::int32_t>(at, scale.Known() ? BmpPixelsPerMetre(scale.pixelsPerMM_y) : 0);
    Put<std::uint32_t>(at, 0);  // palette colours used
    Put<std::uint32_t>(at, 0);  // palette colours important

    AtomicFile file(path);
    bool ok = file.Open() && file.Write(reinterpret_cast<const char*>(header.data()), header.size());
    // A picture's own padding bytes may hold anything; the file's are zero.
    const qint64 pixelBytes = width * 3;
    const char zeros[4] = {};
    for (std::int64_t y = height - 1; ok && y >= 0; --y) {
        ok = file.Write(reinterpret_cast<const char*>(bgr.constScanLine(static_cast<int>(y))), pixelBytes) &&
             file.Write(zeros, rowBytes - pixelBytes);
    }
    if (!ok || !file.Commit()) return Fail(error, WriteError(path, file.ErrorString()));
    return true;
}

bool SaveJpgFile(const QString& path, const QImage& image, int quality, QString* error,
                 const PictureScale& scale) {
    if (image.isNull()) return Fail(error, WriteError(path));
    const QImage bgr = AsBgr(image);
    if (bgr.isNull()) return Fail(error, WriteError(path));

    thread_local JpegCompressor compressor;
    QString reason;
    if (!compressor.Encode(bgr, std::clamp(quality, 1, 100), &reason)) {
        compressor.Trim();
        return Fail(error, WriteError(path));  // the encoder's reason is its own, in English
    }
    AtomicFile file(path);
    bool ok = file.Open();
    if (scale.Known()) {
        const QByteArray stamped =
            WithJpegScale(QByteArray::fromRawData(compressor.data(), compressor.size()), scale);
        ok = ok && file.Write(stamped.constData(), stamped.size());
    } else {
        ok = ok && file.Write(compressor.data(), compressor.size());
    }
    ok = ok && file.Commit();
    compressor.Trim();
    if (!ok) return Fail(error, WriteError(path, file.ErrorString()));
    return true;
}

bool LoadBmpFile(const QString& path, QImage* out, QString* error) {
    QFile file(path);
    if (!OpenForLoading(file, error)) return false;
    BmpHeader header;
    if (!ReadBmpHeader(file, &header, error)) return false;
    if (header.compression == kBiRgb && header.bitsPerPixel == 24) return ReadBmp24(file, header, out, error);
    return ReadBmpOther(file, header, out, error);
}

bool LoadJpgFile(const QString& path, QImage* out, QString* error) {
    QFile file(path);
    if (!OpenForLoading(file, error)) return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) return Fail(error, Says(msg::kFileNotRead, path).arg(file.errorString()));

    thread_local JpegDecompressor decompressor;
    tjhandle handle = decompressor.Handle();
    // No decoder: TurboJPEG could not get the memory for one; the size is not known yet.
    if (!handle) return Fail(error, Says(msg::kPictureNoMemory, path).arg(QStringLiteral("?"), QStringLiteral("?")));
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    // The decoder's own reasons ("tjDecompressHeader3(): ...") are for
    // programmers: the user learns what the file is not.
    if (tjDecompressHeader3(handle, bytes, size, &width, &height, &subsampling, &colourSpace) != 0) {
        decompressor.Reset();
        return Fail(error, Says(msg::kNotJpegPicture, path));
    }
    if (width <= 0 || height <= 0) {
        decompressor.Reset();
        return Fail(error, Says(msg::kNotJpegPicture, path));  // it has no size
    }
    if (TooManyPixels(width, height)) return Fail(error, TooLargeError(path, width, height));

    QImage picture(width, height, QImage::Format_BGR888);
    if (picture.isNull()) return Fail(error, NoMemoryError(path, width, height));
    // Any warning (data that end early, corrupt entropy-coded data) stops the
    // decoder: a picture with a grey or garbled part is not shown as if whole.
    if (tjDecompress2(handle, bytes, size, picture.bits(), width, static_cast<int>(picture.bytesPerLine()), height,
                      TJPF_BGR, TJFLAG_STOPONWARNING) != 0) {
        decompressor.Reset();
        return Fail(error, Says(msg::kPictureDamaged, path));
    }
    *out = std::move(picture);
    return true;
}

}  // namespace mivo
