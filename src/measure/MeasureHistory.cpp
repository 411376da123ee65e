/*
 * Turns a drawn shape into a history node and keeps the nodes and their stamps in two parallel
 * vectors with one current index. Node 0 is always the empty state, so the shapes shown are nodes
 * 1 through current. Undo and redo only move the index, and Record cuts everything after it before
 * appending.
 */
#include "MeasureHistory.h"

namespace mivo {

dsRedoUndoList ShapeOf(const DrawData& draw, const MeasureInfo& measure) {
    dsRedoUndoList s;
    s.ShapeType = draw.ShapeType;
    s.X1 = draw.X1;
    s.Y1 = draw.Y1;
    s.X2 = draw.X2;
    s.Y2 = draw.Y2;
    s.X3 = draw.X3;
    s.Y3 = draw.Y3;
    s.X4 = draw.X4;
    s.Y4 = draw.Y4;
    s.PenWidth = draw.PenWidth;
    s.PenStyle = draw.PenStyle;
    s.PenColor = draw.PenColor;
    s.LineInfo = measure.LineInfo;
    s.CircleInfo = measure.CircleInfo;
    s.RectInfo = measure.RectInfo;
    s.ShowUnit = measure.ShowUnit;
    s.Decimals = measure.Decimals;
    s.TextColor = measure.TextColor;
    return s;
}

void MeasureHistory::Clear() {
    nodes_.assign(1, dsRedoUndoList{});
    stamps_.assign(1, ShapeStamp{});
    current_ = 0;
}

void MeasureHistory::Record(const dsRedoUndoList& shape, const ShapeStamp& stamp) {
    if (nodes_.empty()) Clear();
    // Cutting to current_ + 1 drops the redo steps. For example, with nodes 0..3 and current 1,
    // nodes 2 and 3 go, and the new shape becomes node 2.
    nodes_.resize(current_ + 1);
    stamps_.resize(current_ + 1);
    nodes_.push_back(shape);
    stamps_.push_back(stamp);
    current_ = nodes_.size() - 1;
}

bool MeasureHistory::Undo() {
    if (!CanUndo()) return false;
    --current_;
    return true;
}

bool MeasureHistory::Redo() {
    if (!CanRedo()) return false;
    ++current_;
    return true;
}

std::span<const dsRedoUndoList> MeasureHistory::Shown() const {
    if (nodes_.size() < 2) return {};
    // There are current_ shapes after the empty node. Current 2 shows nodes 1 and 2, and current 0
    // shows none.
    return std::span<const dsRedoUndoList>(nodes_).subspan(1, current_);
}

std::span<const ShapeStamp> MeasureHistory::ShownStamps() const {
    if (stamps_.size() < 2) return {};
    return std::span<const ShapeStamp>(stamps_).subspan(1, current_);
}

}  // namespace mivo
