#include "VideoWindow.h"

#include "OverlayMix.h"
#include "ViewScaler.h"

#include <QPainter>

namespace mivo {

TVideoWindow::TVideoWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VideoWindow"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void TVideoWindow::SetFrame(const QImage& frame) {
    frame_ = frame;
    update();
}

void TVideoWindow::SetFlipMode(int mode) {
    if (!IsFlipMode(mode) || mode == flipMode_) return;
    flipMode_ = mode;
    update();
}

void TVideoWindow::SetOverlay(const QImage& bitmap, double opacity, QRgb key) {
    overlay_ = bitmap;
    opacity_ = opacity;
    key_ = key;
    layerStale_ = true;
    update();
}

void TVideoWindow::BuildOverlayLayer() {
    layerStale_ = false;
    overlayScaled_ = QImage();
    overlayLayer_ = QImage();
    if (overlay_.isNull() || opacity_ <= 0.0) return;
    bool visible = false;
    QImage layer = OverlayLayer(overlay_, opacity_, key_, &visible);
    ++layerBuilds_;
    // A fully keyed-out overlay (no marks) costs nothing per frame.
    if (visible) overlayLayer_ = std::move(layer);
}

void TVideoWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (frame_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // The engine delivers frames at the widget's size: those are blitted 1:1.
    // Only a frame of another size (while a new size is negotiated, or one
    // set from outside) is scaled here.
    const QSize target = size() * devicePixelRatioF();
    p.setRenderHint(QPainter::SmoothPixmapTransform, frame_.size() != target);
    p.setTransform(FlipTransform(flipMode_, QSizeF(size())));
    p.drawImage(rect(), frame_);
    p.resetTransform();
    if (layerStale_) BuildOverlayLayer();
    if (!overlayLayer_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (overlayScaled_.size() != target)
            overlayScaled_ = overlayLayer_.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        p.drawImage(rect(), overlayScaled_);
    }
    if (shown_.cacheKey() != frame_.cacheKey()) {
        shown_ = frame_;
        ++framesShown_;
    }
}

TStretchImage::TStretchImage(QWidget* parent) : QWidget(parent) {}

void TStretchImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    shown_ = QImage();  // keyed when first painted: a hidden layer costs nothing
    update();
}

void TStretchImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    if (keyed_) {
        // Nearest pixel: the layer's lines and its key stay sharp.
        if (shown_.isNull()) shown_ = OverlayLayer(picture_, 1.0);
        p.drawImage(rect(), shown_);
        return;
    }
    // Area-averaged like the live video, so the thin marks of a frozen
    // picture stay even; drawn 1:1.
    const QSize target = size() * devicePixelRatioF();
    if (shown_.size() != target) shown_ = ScaleSmooth(picture_, target);
    p.drawImage(rect(), shown_);
}

}  // namespace mivo
