#pragma once
// The editor's short history: four whole-picture snapshots used as a ring, so
// the state on show and up to three earlier ones can be returned to (no
// widgets).
//
// Each slot keeps its buffer while the picture keeps its size: a record, undo
// or redo copies bytes into memory that is already there, and only a picture
// of another size or format makes a slot allocate again. Undo and redo report
// whether they restored a step; the caller moves its step count only then, so
// a press that finds nothing to restore cannot make a changed picture look
// unchanged.
#include <QImage>
#include <array>

namespace mivo {

// Copies `source` into `target`, reusing the target's buffer when it already
// has the source's size and format. False when memory could not be had.
bool CopyPictureInto(const QImage& source, QImage& target);

class UndoRing {
public:
    static constexpr int kSlots = 4;

    // Forgets every step; the slots' buffers are kept for the next records.
    void Reset();
    // Keeps `picture` as the newest step; steps undone before it are dropped.
    // False when memory for the snapshot could not be had (nothing changes).
    bool Record(const QImage& picture);
    // Copies the previous step into `picture`. False when there is none.
    bool Undo(QImage& picture);
    // Copies the next step into `picture`. False when there is none.
    bool Redo(QImage& picture);

    bool CanUndo() const;
    bool CanRedo() const;

    // The slot holding the state on show; for tests and the benchmark.
    int Current() const { return current_; }
    const QImage& Slot(int i) const { return slots_[i]; }
    // Bytes held by the four snapshot buffers.
    qsizetype BytesHeld() const;

private:
    static int Next(int i) { return (i + 1) % kSlots; }
    static int Previous(int i) { return (i + kSlots - 1) % kSlots; }

    std::array<QImage, kSlots> slots_;
    std::array<bool, kSlots> valid_{};
    std::array<bool, kSlots> inUse_{};
    int write_ = 0;    // slot the next record writes
    int current_ = 0;  // slot of the state on show
    int last_ = 0;     // slot of the newest record: undo stops before it
    int redoEnd_ = 0;  // slot after the newest record: redo stops before it
};

}  // namespace mivo
