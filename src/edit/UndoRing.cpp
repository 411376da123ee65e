/*
 * Keeps four picture snapshots in a ring and walks through them for undo and redo. Record copies
 * into the write_ slot and makes it current and newest; undo and redo move current_ and write_
 * together by one slot. inUse_ marks slots on the path still reachable, valid_ the slots holding
 * steps at the last record, and last_ and redoEnd_ bound the walk so at most three undos follow
 * four records.
 */
#include "UndoRing.h"

#include <cstring>

namespace mivo {

bool CopyPictureInto(const QImage& source, QImage& target) {
    if (source.isNull()) {
        target = QImage();
        return true;
    }
    // A failed allocation leaves the target null and reports false.
    if (target.size() != source.size() || target.format() != source.format()) {
        target = QImage(source.size(), source.format());
        if (target.isNull()) return false;
    }
    // bits() detaches a target shared with another owner, so the copy never
    // writes into someone else's picture.
    std::memcpy(target.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
    return true;
}

void UndoRing::Reset() {
    valid_ = {};
    inUse_ = {};
    write_ = current_ = last_ = redoEnd_ = 0;
}

bool UndoRing::Record(const QImage& picture) {
    if (!CopyPictureInto(picture, slots_[write_])) return false;
    current_ = last_ = write_;
    inUse_[write_] = true;
    // Slots switched off by undos lose their steps here: redo cannot reach them.
    valid_ = inUse_;
    write_ = Next(write_);
    redoEnd_ = write_;
    return true;
}

bool UndoRing::CanUndo() const {
    const int p = Previous(current_);
    return valid_[p] && p != last_;
}

bool UndoRing::CanRedo() const {
    const int p = Next(current_);
    return valid_[p] && p != redoEnd_;
}

bool UndoRing::Undo(QImage& picture) {
    if (!CanUndo()) return false;
    const int p = Previous(current_);
    if (!CopyPictureInto(slots_[p], picture)) return false;
    inUse_[current_] = false;
    current_ = p;
    // write_ stays one past current_, so a record after an undo overwrites the undone step.
    write_ = Previous(write_);
    return true;
}

bool UndoRing::Redo(QImage& picture) {
    if (!CanRedo()) return false;
    const int p = Next(current_);
    if (!CopyPictureInto(slots_[p], picture)) return false;
    current_ = p;
    write_ = Next(write_);
    // The redone slot is back on the path, so the next Record keeps it in valid_.
    inUse_[current_] = true;
    return true;
}

qsizetype UndoRing::BytesHeld() const {
    qsizetype bytes = 0;
    for (const QImage& slot : slots_) bytes += slot.sizeInBytes();
    return bytes;
}

}  // namespace mivo
