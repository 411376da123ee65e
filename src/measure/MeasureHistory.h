#pragma once
// The measurement history: every finished shape of the overlap mode, in
// order, with a current position that undo and redo move. Shapes keep their
// points in picture pixels, so a change of the window or output size never
// touches them; their values are computed from the points and the active
// scale set wherever they are drawn. No widgets.
#include <QDateTime>
#include <QPointF>
#include <QString>
#include <cstddef>
#include <span>
#include <vector>

#include "MeasureRecords.h"

namespace mivo {

// One recorded shape: its points (picture pixels), its pen and the label
// settings it was measured with.
struct dsRedoUndoList {
    int ShapeType = kShapeNone;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0, X4 = 0, Y4 = 0;
    int PenWidth = 1;
    int PenStyle = 0;
    unsigned PenColor = kBlue;
    int LineInfo = 1;
    int CircleInfo = 1;
    int RectInfo = 1;
    bool ShowUnit = true;
    int Decimals = 3;
    unsigned TextColor = kBlue;

    bool operator==(const dsRedoUndoList&) const = default;
};

// Where and when a shape was measured.
struct ShapeStamp {
    QDateTime measured;
    // The picture's file name; empty for the live picture (or a frozen
    // frame of it), which the table names "live" with the time.
    QString pictureFile;
};

// The shape of draw (points in picture pixels) with the label settings of
// measure.
dsRedoUndoList ShapeOf(const DrawData& draw, const MeasureInfo& measure);

class MeasureHistory {
public:
    // Starts empty: no node at all until the first Clear.
    MeasureHistory() = default;

    // Drops every node and records the empty state as the only one.
    void Clear();
    // Adds a shape after the current node, dropping every newer node (the
    // redo steps); the new node becomes current. Starts the history with the
    // empty state when there is none.
    void Record(const dsRedoUndoList& shape, const ShapeStamp& stamp = {});
    // Step back or forward; false (and nothing changes) when not possible.
    bool Undo();
    bool Redo();
    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ + 1 < nodes_.size(); }

    // Every node (the empty state first); the current one's index.
    const std::vector<dsRedoUndoList>& Nodes() const { return nodes_; }
    std::size_t CurrentIndex() const { return current_; }
    // The shapes shown: those after the empty state up to the current one.
    std::span<const dsRedoUndoList> Shown() const;
    // Where and when each shown shape was measured.
    std::span<const ShapeStamp> ShownStamps() const;

private:
    std::vector<dsRedoUndoList> nodes_;
    std::vector<ShapeStamp> stamps_;  // one for each node
    std::size_t current_ = 0;
};

}  // namespace mivo
