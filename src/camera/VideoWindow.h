#pragma once
// The video widget: paints the newest frame stretched over the whole widget
// (the engine already scales its frames to this widget's size, so normally
// the frame is copied 1:1),
// turned by the flip mode, and mixes the overlay bitmap over it (white is
// transparent, the rest at the given opacity). User-interface thread only.
#include <QImage>
#include <QWidget>

#include <cstdint>

namespace mivo {

class TStretchImage;

class TVideoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TVideoWindow(QWidget* parent);

    // A new frame to show (shared, not copied); a null image clears.
    void SetFrame(const QImage& frame);
    void SetFlipMode(int mode);
    int FlipMode() const { return flipMode_; }
    // The overlay bitmap, stretched over the picture; opacity 0..1; pixels of
    // exactly the key colour (a QRgb) are transparent. The keyed layer is
    // built once, at the next paint, however often this is called before.
    void SetOverlay(const QImage& bitmap, double opacity, QRgb key = 0xFFFFFFFFu);
    const QImage& OverlayBitmap() const { return overlay_; }
    double OverlayOpacity() const { return opacity_; }
    QRgb OverlayKey() const { return key_; }
    // How many keyed layers were built (each overlay change builds one).
    std::uint64_t OverlayLayerBuilds() const { return layerBuilds_; }

    // The frame painted last, as delivered (the renderer's current image).
    const QImage& LastShownFrame() const { return shown_; }
    const QImage& CurrentFrame() const { return frame_; }
    std::uint64_t FramesShown() const { return framesShown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildOverlayLayer();

    QImage frame_;
    QImage shown_;
    QImage overlay_;
    QImage overlayLayer_;   // colour-keyed, computed once per overlay change
    QImage overlayScaled_;  // the layer at the widget's size, once per size
    bool layerStale_ = false;  // overlay_ changed since overlayLayer_ was built
    double opacity_ = 0.0;
    QRgb key_ = 0xFFFFFFFFu;
    std::uint64_t layerBuilds_ = 0;
    int flipMode_ = 3;
    std::uint64_t framesShown_ = 0;
};

// A picture stretched over its whole widget (the still, ruler and measure
// layers). The still picture is area-averaged to the widget's size, once per
// picture and size, as the live view is; the keyed layers nearest pixel, so
// thin lines and the key stay sharp.
class TStretchImage : public QWidget {
    Q_OBJECT
public:
    explicit TStretchImage(QWidget* parent);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    // A keyed layer shows nothing where its picture is pure white; the key
    // is applied once per picture, when it is first painted.
    void SetKeyed(bool keyed) { keyed_ = keyed; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QImage shown_;  // the picture keyed, when keyed_, or scaled to the widget
    bool keyed_ = false;
};

}  // namespace mivo
