/*
 * Finds, plans and carries out the repair of an unfinished AVI recording. PlanAviRepair reads up
 * to kMaxAviHeaderBytes from the start of the file, and ReadHeaders finds the main header, the
 * optional 'dmlh', every video stream's 'strh' and the 'movi' list. PlanAviRepair then scans the
 * 'movi' chunks through an AviByteReader, counting frames per stream and building one 'idx1' entry
 * for each stream chunk. The result is a plan: a Tail (an optional pad byte, then the new 'idx1')
 * to write at IndexAt, plus 32-bit header patches. RepairAviFile writes Tail to the disk and
 * checks it before any patch, ApplyAviRepair does the same to bytes in memory, and AviNeedsRepair
 * only plans.
 */
#include "AviRepair.h"

#include "AviHeaders.h"
#include "FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace mivo {
namespace {

using file_errors::Fail;


// Stores v little-endian, the inverse of AviLe32, so a stored code unpacks to its four characters
// in file order.
void PutU32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = char(v >> (8 * i) & 0xFF);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "NNdc", "NNdb", "NNwb", "NNpc", "NNtx": a chunk of stream NN. -1 otherwise.
int StreamOfChunk(std::uint32_t id) {
    char c[4];
    PutU32(c, id);
    // Example: FourCc("01dc") unpacks to '0','1','d','c'; both digits pass and "dc" matches,
    // giving 0*10+1 = 1. The results range over 0..99.
    if (!IsDigit(c[0]) || !IsDigit(c[1])) return -1;
    const char two[3] = {c[2], c[3], 0};
    static const char* const kinds[] = {"dc", "db", "wb", "pc", "tx"};
    for (const char* kind : kinds)
        if (std::strcmp(two, kind) == 0) return (c[0] - '0') * 10 + (c[1] - '0');
    return -1;
}

// "ix00".."ix99": an OpenDML field index inside 'movi'; it is kept, not indexed.
bool IsFieldIndex(std::uint32_t id) {
    char c[4];
    PutU32(c, id);
    return c[0] == 'i' && c[1] == 'x' && IsDigit(c[2]) && IsDigit(c[3]);
}

// Formats whose every frame decodes on its own; frames of any other format
// are indexed as key frames only at the start, so a seek decodes from there.
bool IntraOnly(std::uint32_t compression) {
    // The 0 entry is uncompressed RGB, the biCompression value noted in AviStreamInfo.
    static const std::uint32_t intra[] = {0,
                                          FourCc("MJPG"),
                                          FourCc("mjpg"),
                                          FourCc("JPEG"),
                                          FourCc("DIB "),
                                          FourCc("RGB "),
                                          FourCc("YUY2"),
                                          FourCc("UYVY"),
                                          FourCc("YVYU"),
                                          FourCc("I420"),
                                          FourCc("IYUV"),
                                          FourCc("YV12"),
                                          FourCc("NV12"),
                                          FourCc("Y800"),
                                          FourCc("Y8  "),
                                          FourCc("GREY"),
                                          FourCc("v210"),
                                          FourCc("FFV1"),
                                          FourCc("HFYU"),
                                          FourCc("MAGY"),
                                          FourCc("ULRG"),
                                          FourCc("ULY0"),
                                          FourCc("ULY2"),
                                          FourCc("ULY4")};
    return std::find(std::begin(intra), std::end(intra), compression) != std::end(intra);
}

// Offset stays -1 when the chunk was not found, and every lookup tests Offset < 0 for that.
struct Located {
    std::int64_t Offset = -1;  // of the chunk's contents
    std::int64_t Size = 0;
};

// Strh locates the stream header so dwLength (+32) and the buffer size (+36) can be patched.
// Frames and LargestChunk are filled in only by the 'movi' scan.
struct Stream {
    Located Strh;
    bool Intra = false;
    std::int64_t Frames = 0;
    std::uint32_t LargestChunk = 0;
};

// What the headers say and where their fields are.
struct Headers {
    Located Avih, Dmlh;
    std::vector<Stream> Streams;
    // From here, +4 is the list's size field, +8 its 'movi' type and +12 its first chunk.
    std::int64_t Movi = -1;  // offset of the 'LIST' of the 'movi' list
};

// Walks the chunks of [begin, end) of `head`, calling visit(id, contents
// offset, size). A chunk that runs past `end` ends the walk (false).
template <class Visit>
bool Walk(const QByteArray& head, std::int64_t begin, std::int64_t end, Visit visit) {
    std::int64_t pos = begin;
    while (end - pos >= 8) {
        const std::uint32_t id = AviLe32(head.constData() + pos);
        const std::int64_t size = AviLe32(head.constData() + pos + 4);
        // The contents must end by `end`. A pad byte past `end` only pushes pos beyond it, and the
        // loop then stops.
        if (size > end - pos - 8) return false;
        // A visitor that stops early still yields true, so false always means a chunk overran its
        // range.
        if (!visit(id, pos + 8, size)) return true;
        pos += 8 + size + (size & 1);
    }
    return true;
}

std::uint32_t ListType(const QByteArray& head, std::uint32_t id, std::int64_t data, std::int64_t size) {
    return id == FourCc("LIST") && size >= 4 ? AviLe32(head.constData() + data) : 0;
}

bool ReadHeaders(const QByteArray& head, Headers* out, QString* error) {
    if (head.size() < 12 || AviLe32(head.constData()) != FourCc("RIFF") || AviLe32(head.constData() + 8) != FourCc("AVI "))
        return Fail(error, QStringLiteral("not an AVI file"));
    Located hdrl;
    std::int64_t movi = -1;
    // The RIFF size of an unfinished file is wrong: the top level is walked
    // by the sizes of its chunks up to the 'movi' list, whose own size is
    // not trusted either.
    std::int64_t pos = 12;
    // 12 bytes are required so the list type at pos+8 can be read before the chunk's size is
    // checked.
    while (head.size() - pos >= 12) {
        const std::uint32_t id = AviLe32(head.constData() + pos);
        const std::int64_t size = AviLe32(head.constData() + pos + 4);
        const std::uint32_t type = id == FourCc("LIST") ? AviLe32(head.constData() + pos + 8) : 0;
        // 'movi' is recognised before its size is checked, because an unfinished file's 'movi'
        // size is not trusted.
        if (type == FourCc("movi")) {
            movi = pos;
            break;
        }
        // A top-level chunk running past the buffer ends the walk. A header list found before it
        // is kept, and a missing 'movi' fails below.
        if (size > head.size() - pos - 8) break;
        if (type == FourCc("hdrl") && hdrl.Offset < 0) hdrl = {pos + 8, size};
        pos += 8 + size + (size & 1);
    }
    if (hdrl.Offset < 0) return Fail(error, QStringLiteral("no complete header list"));
    if (movi < 0) return Fail(error, QStringLiteral("no frame list"));

    Headers h;
    h.Movi = movi;
    bool refused = false;
    QString why;
    // whole turns false only when a chunk inside 'hdrl' claims more bytes than 'hdrl' holds.
    const bool whole = Walk(head, hdrl.Offset + 4, hdrl.Offset + hdrl.Size, [&](std::uint32_t id, std::int64_t data,
                                                                               std::int64_t size) {
        const std::uint32_t type = ListType(head, id, data, size);
        if (id == FourCc("avih") && h.Avih.Offset < 0) h.Avih = {data, size};
        // The result of the 'odml' walk is not checked; only a 'dmlh' found before any overrun is
        // kept.
        if (type == FourCc("odml"))
            Walk(head, data + 4, data + size, [&](std::uint32_t inner, std::int64_t d, std::int64_t s) {
                if (inner == FourCc("dmlh") && h.Dmlh.Offset < 0) h.Dmlh = {d, s};
                return true;
            });
        if (type != FourCc("strl")) return true;
        Stream stream;
        Located strf;
        // An 'indx' marks the file as refused, but the walk goes on. A later refusal overwrites
        // `why`, so the last reason is reported.
        Walk(head, data + 4, data + size, [&](std::uint32_t inner, std::int64_t d, std::int64_t s) {
            if (inner == FourCc("strh") && stream.Strh.Offset < 0) stream.Strh = {d, s};
            if (inner == FourCc("strf") && strf.Offset < 0) strf = {d, s};
            if (inner == FourCc("indx")) {
                refused = true;
                why = QStringLiteral("it has an OpenDML index");
            }
            return true;
        });
        // 40 bytes reach the fields read or patched at +32 and +36 (4 bytes each).
        if (stream.Strh.Offset < 0 || stream.Strh.Size < 40) {
            refused = true;
            why = QStringLiteral("a stream header is missing or short");
            // Returning false stops the outer walk without clearing whole, so the refusal reason
            // is reported rather than damage.
            return false;
        }
        if (AviLe32(head.constData() + stream.Strh.Offset) != FourCc("vids")) {
            refused = true;
            why = QStringLiteral("it holds streams other than video");
            return false;
        }
        // biCompression lies at +16, so 20 bytes are needed. A missing 'strf' has Size 0 and
        // Offset -1, so the test fails before any read, and such a stream is treated as not
        // intra-only.
        stream.Intra = strf.Size >= 20 && IntraOnly(AviLe32(head.constData() + strf.Offset + 16));
        h.Streams.push_back(stream);
        return true;
    });
    if (!whole) return Fail(error, QStringLiteral("the header list is damaged"));
    if (refused) return Fail(error, why);
    if (h.Avih.Offset < 0 || h.Avih.Size < 40) return Fail(error, QStringLiteral("no main header"));
    if (h.Streams.empty()) return Fail(error, QStringLiteral("no video stream"));
    // Chunk ids carry two-digit stream numbers, so at most 100 streams (00 to 99) can be told
    // apart.
    if (h.Streams.size() > 100) return Fail(error, QStringLiteral("too many streams"));
    // A 'dmlh' too short for its frame count is forgotten, so it is never patched.
    if (h.Dmlh.Size < 4) h.Dmlh = {};
    *out = std::move(h);
    return true;
}

// True when [from, to) of the file holds only zero bytes (what a crash can
// leave behind the last write).
bool AllZero(const AviByteReader& read, std::int64_t from, std::int64_t to) {
    // Reads in blocks of at most 64 KiB. For example, from 100 to 70000 it reads 65536 bytes, then
    // 4364. An empty range reads nothing and counts as all zero, and a failed read counts as not
    // zero.
    constexpr std::int64_t kBlock = 64 * 1024;
    std::vector<char> block(std::size_t(std::min(kBlock, std::max<std::int64_t>(to - from, 1))));
    for (std::int64_t pos = from; pos < to; pos += kBlock) {
        const std::int64_t n = std::min(kBlock, to - pos);
        if (!read(pos, n, block.data())) return false;
        if (std::any_of(block.begin(), block.begin() + n, [](char c) { return c != 0; })) return false;
    }
    return true;
}

// One 16-byte 'idx1' record, with its fields in file order.
struct IndexEntry {
    std::uint32_t Id;
    std::uint32_t Flags;
    std::uint32_t Offset;
    std::uint32_t Size;
};

}  // namespace

bool PlanAviRepair(const AviByteReader& read, std::int64_t fileSize, AviRepairPlan* plan, QString* error) {
    // The whole header list must lie in this first MiB; ReadHeaders sees nothing beyond it.
    const std::int64_t headBytes = std::min(fileSize, kMaxAviHeaderBytes);
    QByteArray head(qsizetype(std::max<std::int64_t>(headBytes, 0)), '\0');
    // The max() keeps a negative fileSize from sizing the buffer. Files under 12 bytes are refused
    // here.
    if (headBytes < 12 || !read(0, headBytes, head.data())) return Fail(error, QStringLiteral("not an AVI file"));
    Headers h;
    if (!ReadHeaders(head, &h, error)) return false;

    // The frame list: everything from the 'movi' type on, whatever its size says.
    const std::int64_t moviType = h.Movi + 8;  // index offsets count from here
    std::vector<IndexEntry> entries;
    // The first chunk lies behind the list's 'LIST', its size and 'movi'.
    std::int64_t pos = h.Movi + 12;
    std::int64_t framesEnd = pos;  // behind the last whole chunk kept (and its pad byte)
    bool padMissing = false;
    // Stays -1 unless an 'idx1' with all of its contents present ends the scan.
    std::int64_t oldIndexSize = -1;  // an index found right behind the frames
    for (;;) {
        const std::int64_t left = fileSize - pos;
        if (left < 8) break;  // the end, or a chunk header cut off
        char header[8];
        if (!read(pos, 8, header)) return Fail(error, QStringLiteral("the file cannot be read"));
        const std::uint32_t id = AviLe32(header);
        const std::int64_t size = AviLe32(header + 4);
        const std::int64_t dataEnd = pos + 8 + size;
        const int stream = StreamOfChunk(id);
        // Stream chunks, 'JUNK' and field indexes are all kept in place, but only stream chunks
        // get index entries.
        if (stream >= 0 || id == FourCc("JUNK") || IsFieldIndex(id)) {
            // framesEnd still points behind the previous chunk, so this cut-off chunk falls into
            // DroppedBytes and is truncated away.
            if (dataEnd > fileSize) break;  // cut off inside its contents
            if (stream >= int(h.Streams.size())) return Fail(error, QStringLiteral("a frame of an unknown stream"));
            if (stream >= 0) {
                if (std::int64_t(entries.size()) >= kMaxRepairFrames)
                    return Fail(error, QStringLiteral("too many frames"));
                Stream& s = h.Streams[std::size_t(stream)];
                // Intra-only streams flag every frame. Other streams flag only their first frame,
                // with kAviIndexKeyFrame (0x10).
                const bool key = s.Intra || s.Frames == 0;
                // The offset is relative to the 'movi' type. For example, with 'LIST' at 2048 the
                // type is at 2056, and a first chunk at 2060 gets offset 4.
                entries.push_back({id, key ? kAviIndexKeyFrame : 0, std::uint32_t(pos - moviType), std::uint32_t(size)});
                ++s.Frames;
                s.LargestChunk = std::max(s.LargestChunk, std::uint32_t(size));
            }
            // pos can reach fileSize+1 when only the pad byte is missing: a 5-byte chunk ending
            // exactly at the file's end gives pos = fileSize+1. framesEnd is then clamped to
            // fileSize and padMissing is set.
            pos = dataEnd + (size & 1);
            framesEnd = std::min(pos, fileSize);
            padMissing = pos > fileSize;
            continue;
        }
        if (id == FourCc("idx1")) {
            // The old index goes; nothing but zeros may follow it.
            if (dataEnd <= fileSize && !AllZero(read, dataEnd + (size & 1), fileSize))
                return Fail(error, QStringLiteral("unknown data follows the index"));
            oldIndexSize = dataEnd <= fileSize ? size : -1;
            break;
        }
        if (id == FourCc("RIFF")) return Fail(error, QStringLiteral("it has an OpenDML extension (over 1 GB)"));
        if (id == FourCc("LIST")) return Fail(error, QStringLiteral("it groups frames in lists"));
        // Anything else must be zeros to the end of the file, and those zeros are dropped with the
        // rest.
        if (!AllZero(read, pos, fileSize))
            return Fail(error, QStringLiteral("unknown data at offset %1").arg(pos));
        break;
    }

    AviRepairPlan out;
    // The reported frame count is that of the first video stream.
    out.Frames = h.Streams.front().Frames;
    out.IndexAt = framesEnd;
    if (padMissing) out.Tail.append('\0');
    // Any pad byte comes first, so the 'idx1' header sits one byte later when padMissing is set.
    const std::int64_t indexChunk = out.IndexAt + out.Tail.size();
    // Example: 3 entries with IndexAt 10000 and no pad give indexChunk 10000 and fileEnd
    // 10000+8+48 = 10056.
    const std::int64_t fileEnd = indexChunk + 8 + 16 * std::int64_t(entries.size());
    // The RIFF size field holds fileEnd - 8, which must fit in 32 bits.
    if (fileEnd - 8 > std::int64_t{0xFFFFFFFF}) return Fail(error, QStringLiteral("the file is too large"));
    // Covers everything from the end of the frames on: a cut-off chunk, the old index and any
    // zeros.
    out.DroppedBytes = fileSize - framesEnd;

    out.Tail.reserve(out.Tail.size() + 8 + qsizetype(entries.size()) * 16);
    char word[4];
    auto append = [&](std::uint32_t v) {
        PutU32(word, v);
        out.Tail.append(word, 4);
    };
    append(FourCc("idx1"));
    append(std::uint32_t(16 * entries.size()));
    for (const IndexEntry& e : entries) {
        append(e.Id);
        append(e.Flags);
        append(e.Offset);
        append(e.Size);
    }

    // Header fields, each written only when it differs.
    auto current = [&](std::int64_t offset) {
        char b[4] = {};
        if (offset + 4 <= head.size()) return AviLe32(head.constData() + offset);
        read(offset, 4, b);
        return AviLe32(b);
    };
    auto patch = [&](std::int64_t offset, std::uint32_t value) {
        if (current(offset) != value) out.Patches.push_back({offset, value});
    };
    // The RIFF size counts everything after its first 8 bytes.
    patch(4, std::uint32_t(fileEnd - 8));
    // The 'movi' size runs from its type to the 'idx1' header, pad byte included. For example,
    // type at 2056 and 'idx1' at 10000 give 7944.
    patch(h.Movi + 4, std::uint32_t(indexChunk - moviType));
    // dwTotalFrames is the fifth dword of 'avih'.
    patch(h.Avih.Offset + 16, std::uint32_t(out.Frames));  // dwTotalFrames
    for (const Stream& s : h.Streams) patch(s.Strh.Offset + 32, std::uint32_t(s.Frames));  // dwLength
    // The first dword of 'dmlh' is its total frame count.
    if (h.Dmlh.Offset >= 0) patch(h.Dmlh.Offset, std::uint32_t(out.Frames));

    // An old index counts as in place only when it has the new index's size and ends the file; its
    // entries are not compared.
    const bool indexInPlace = !padMissing && oldIndexSize == 16 * std::int64_t(entries.size()) &&
                              fileSize == fileEnd;
    out.NeedsRepair = !indexInPlace || !out.Patches.empty();
    // A player sizes its buffer by the stream's largest frame; an unfinished
    // file has 0 there. Not by itself a reason to repair.
    if (out.NeedsRepair)
        for (const Stream& s : h.Streams)
            if (current(s.Strh.Offset + 36) == 0) patch(s.Strh.Offset + 36, s.LargestChunk);
    *plan = std::move(out);
    return true;
}

bool PlanAviRepair(QByteArrayView file, AviRepairPlan* plan, QString* error) {
    // Refuses any range outside the view, including negative offsets and sizes.
    const AviByteReader read = [file](std::int64_t offset, std::int64_t size, char* out) {
        if (offset < 0 || size < 0 || offset + size > file.size()) return false;
        std::memcpy(out, file.data() + offset, std::size_t(size));
        return true;
    };
    return PlanAviRepair(read, file.size(), plan, error);
}

void ApplyAviRepair(QByteArray* file, const AviRepairPlan& plan) {
    if (!plan.NeedsRepair) return;
    // Every patch lies in the headers before 'movi', below IndexAt, so this truncation never
    // removes a patched field.
    file->truncate(qsizetype(plan.IndexAt));
    file->append(plan.Tail);
    for (const auto& p : plan.Patches) PutU32(file->data() + p.Offset, p.Value);
}

namespace {

// Writes, then forces the bytes to the disk.
bool WriteAt(QFile& file, std::int64_t offset, const char* data, qint64 size) {
    // Any failing step, including fsync, gives false.
    return file.seek(offset) && file.write(data, size) == size && file.flush() && ::fsync(file.handle()) == 0;
}

}  // namespace

AviRepairReport RepairAviFile(const QString& path) {
    AviRepairReport report;
    QFile file(path);
    // ExistingOnly keeps a missing path from being created. The Outcome stays Failed.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        report.Error = file.errorString();
        return report;
    }
    // The same reader serves planning and the read-back check below.
    const AviByteReader read = [&file](std::int64_t offset, std::int64_t size, char* out) {
        return file.seek(offset) && file.read(out, size) == size;
    };
    AviRepairPlan plan;
    if (!PlanAviRepair(read, file.size(), &plan, &report.Error)) {
        report.Outcome = AviRepairOutcome::Refused;
        return report;
    }
    report.Frames = plan.Frames;
    if (!plan.NeedsRepair) {
        report.Outcome = AviRepairOutcome::NotNeeded;
        return report;
    }
    // First the index, checked on the disk; only then the header that
    // points at it.
    QByteArray back(plan.Tail.size(), '\0');
    // Writes Tail, cuts the file right behind it, then reads it back and compares, all before any
    // header field changes.
    if (!WriteAt(file, plan.IndexAt, plan.Tail.constData(), plan.Tail.size()) ||
        !file.resize(plan.IndexAt + plan.Tail.size()) || !read(plan.IndexAt, back.size(), back.data()) ||
        back != plan.Tail) {
        // The Outcome stays at its default, Failed.
        report.Error = file.errorString();
        return report;
    }
    // Each header field is forced to the disk on its own.
    for (const auto& p : plan.Patches) {
        char value[4];
        PutU32(value, p.Value);
        if (!WriteAt(file, p.Offset, value, 4)) {
            report.Error = file.errorString();
            return report;
        }
    }
    report.Outcome = AviRepairOutcome::Repaired;
    return report;
}

// A file that cannot be opened or planned counts as needing no repair.
bool AviNeedsRepair(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const AviByteReader read = [&file](std::int64_t offset, std::int64_t size, char* out) {
        return file.seek(offset) && file.read(out, size) == size;
    };
    AviRepairPlan plan;
    return PlanAviRepair(read, file.size(), &plan, nullptr) && plan.NeedsRepair;
}

bool FileOpenInThisProcess(const QString& path) {
    // canonicalFilePath is empty for a path that does not exist, which then counts as not open.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty()) return false;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Each entry of /proc/self/fd is a link to a file this process has open, so a match means the
    // file is open here.
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)) == target) return true;
    return false;
}

}  // namespace mivo
