#pragma once
// Where a painting would land, found without rasterising: a paint device that
// records, per draw call, the square tiles it may touch. Strokes mark the
// tiles along their flattened path widened by the pen, filled shapes and
// images their bounds, text its bounds in its font, all under the painter's
// transform and with a margin, so a tile that is left clear is one the
// raster engine never writes. No widgets.
#include <QPaintDevice>
#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

namespace mivo {

class TileRecordEngine;

class PaintedTiles : public QPaintDevice {
public:
    // A surface of size pixels at 96 dpi (as the measurement layers), cut
    // into tile x tile squares (the last row and column may be smaller).
    PaintedTiles(const QSize& size, int tile);
    ~PaintedTiles() override;

    QPaintEngine* paintEngine() const override;

    int Tile() const { return tile_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool Touched(int column, int row) const { return touched_[std::size_t(row) * columns_ + column] != 0; }
    // The pixels of a tile, clipped to the surface.
    QRect TileRect(int column, int row) const;
    // How many tiles are touched.
    int TouchedCount() const;

    // Marks every tile that meets the rectangle (device pixels, clipped).
    void Mark(const QRectF& area);

    // Whether every pixel drawn takes its colour from the pen or brush
    // alone (no antialiasing, translucency, images or other composition
    // modes), so the drawing can be made apart from the picture and laid
    // over it.
    bool Opaque() const { return !blended_; }
    void SetBlended() { blended_ = true; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    int tile_;
    int columns_, rows_;
    std::vector<unsigned char> touched_;
    bool blended_ = false;
    std::unique_ptr<TileRecordEngine> engine_;
};

}  // namespace mivo
