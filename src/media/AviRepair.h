#pragma once
// Mending unfinished AVI recordings (no widgets, no GStreamer).
//
// A recording that ends without its end-of-stream (the disk filled up, the
// program was killed, the power failed) leaves every frame on disk but no
// index ('idx1'), a frame count of 0 and RIFF/'movi' sizes that cover only the
// headers. The repair scans the 'movi' list chunk by chunk, drops a last
// chunk that was cut off, writes a new 'idx1' behind the last whole frame and
// then corrects the sizes and frame counts in the headers. The frames are not
// touched.
//
// Whole-or-nothing: the index is written, flushed to the disk and read back
// before any header field changes, so an interrupted repair leaves a file
// that is still unfinished (and can be repaired again), never one whose
// header promises frames that are not indexed. A file the repair does not
// understand (not an AVI, streams other than video, a 'rec ' list, an OpenDML
// extension part beyond the first gigabyte, unknown data after the frames) is
// refused and left as it is.
//
// Thread rule: reentrant; one repair per file at a time.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace mivo {

// The most frames a repaired index holds (16 bytes each in memory).
inline constexpr std::int64_t kMaxRepairFrames = 4'000'000;
// idx1 flag of a frame that can be decoded on its own.
inline constexpr std::uint32_t kAviIndexKeyFrame = 0x10;

// Reads `size` bytes at `offset` into `out`; false when they are not all there.
using AviByteReader = std::function<bool(std::int64_t offset, std::int64_t size, char* out)>;

// What a repair has to write. Offsets are from the start of the file.
struct AviRepairPlan {
    bool NeedsRepair = false;   // false: the file is complete as it is
    std::int64_t Frames = 0;    // frames of the first video stream
    std::int64_t IndexAt = 0;   // where Tail is written; the file ends after it
    QByteArray Tail;            // an optional pad byte, then the 'idx1' chunk
    std::int64_t DroppedBytes = 0;  // of a cut-off last chunk (or zeros) after the frames
    struct Patch {
        std::int64_t Offset = 0;
        std::uint32_t Value = 0;
    };
    std::vector<Patch> Patches;  // header fields, written after Tail
};

// Works out the repair of a file of `fileSize` bytes. False (with a reason)
// for a file the repair does not understand; true with NeedsRepair false for
// a complete file.
bool PlanAviRepair(const AviByteReader& read, std::int64_t fileSize, AviRepairPlan* plan, QString* error);
bool PlanAviRepair(QByteArrayView file, AviRepairPlan* plan, QString* error);

// Applies a plan to a file held in memory (for tests and the fuzz target).
void ApplyAviRepair(QByteArray* file, const AviRepairPlan& plan);

enum class AviRepairOutcome {
    NotNeeded,  // complete already: nothing written
    Repaired,
    Refused,    // not understood: nothing written
    Failed,     // could not be written; the file is as unfinished as before
};

struct AviRepairReport {
    AviRepairOutcome Outcome = AviRepairOutcome::Failed;
    std::int64_t Frames = 0;  // frames in the file afterwards (or found, when not repaired)
    QString Error;            // why it was refused or failed
};

// Checks the file and repairs it when it is unfinished.
AviRepairReport RepairAviFile(const QString& path);
// True when the file is an AVI whose repair would change it.
bool AviNeedsRepair(const QString& path);
// True when this process holds the file open (a recording still writes it):
// such a file must not be repaired yet.
bool FileOpenInThisProcess(const QString& path);

}  // namespace mivo
