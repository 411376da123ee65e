/*
 * A widget that draws the picture it points at, stretched to its own size, and passes pointer
 * events on as signals. Painting takes one of two paths. When the picture is at least the widget's
 * device-pixel size in both directions, Shrunk() keeps a smoothed copy at that size, rebuilt only
 * when the size or the picture's cache key changes, and the dirty rectangle is copied 1:1 from it.
 * Otherwise the matching part of the picture itself is stretched into the dirty rectangle.
 */
#include "PictureView.h"

#include "ViewScaler.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace mivo {

TPictureView::TPictureView(QWidget* parent) : QWidget(parent) {
    // Every paint fills the whole dirty area itself (the window colour when there is no picture),
    // so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPictureView::SetPicture(const QImage* picture) {
    picture_ = picture;
    // The old copy belongs to the previous picture.
    shrunk_ = QImage();
    update();
}

const QImage& TPictureView::Shrunk() {
    const QSize target = size() * devicePixelRatioF();
    // Called only with a picture set. A picture smaller than the target in either direction is not
    // shrunk; for example, a 4000×3000 picture on a 1000×800 widget at ratio 2 (a 2000×1600
    // target) is shrunk.
    if (picture_->width() < target.width() || picture_->height() < target.height()) {
        shrunk_ = QImage();
        return shrunk_;
    }
    // An edit in place changes the picture's cache key.
    if (shrunk_.size() != target || shrunkFrom_ != picture_->cacheKey()) {
        shrunk_ = ScaleSmooth(*picture_, target);
        // The copy carries the ratio so that it matches painting in logical pixels.
        shrunk_.setDevicePixelRatio(devicePixelRatioF());
        shrunkFrom_ = picture_->cacheKey();
    }
    return shrunk_;
}

void TPictureView::UpdatePictureRect(const QRect& pictureRect) {
    if (!picture_ || picture_->isNull() || width() < 1 || height() < 1) return;
    // These map picture to widget coordinates; for example, a 2000-wide picture in a 500-wide
    // widget gives sx 0.25.
    const double sx = static_cast<double>(width()) / picture_->width();
    const double sy = static_cast<double>(height()) / picture_->height();
    // One pixel more on each side covers the rounding of a stretched view.
    update(QRectF(pictureRect.x() * sx, pictureRect.y() * sy, pictureRect.width() * sx, pictureRect.height() * sy)
               .toAlignedRect()
               .adjusted(-1, -1, 1, 1));
}

void TPictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!picture_ || picture_->isNull()) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    // Only the dirty part is drawn, from the matching part of the picture.
    const QRect target = event->rect() & rect();
    if (const QImage& shrunk = Shrunk(); !shrunk.isNull()) {
        const qreal dpr = devicePixelRatioF();
        // The source is the target in device pixels, since shrunk_ is exactly the widget's device
        // size.
        painter.drawImage(QRectF(target), shrunk,
                          QRectF(target.x() * dpr, target.y() * dpr, target.width() * dpr, target.height() * dpr));
        return;
    }
    // Widget-to-picture scale, the inverse of the one in UpdatePictureRect.
    const double sx = static_cast<double>(picture_->width()) / width();
    const double sy = static_cast<double>(picture_->height()) / height();
    const QRectF source(target.x() * sx, target.y() * sy, target.width() * sx, target.height() * sy);
    painter.drawImage(QRectF(target), *picture_, source);
}

void TPictureView::mousePressEvent(QMouseEvent* event) {
    // buttons() holds the buttons down after the event, so a release reports only those still
    // held.
    emit MousePressed(event->position().toPoint(), event->buttons(), event->modifiers());
}

void TPictureView::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMoved(event->position().toPoint(), event->buttons(), event->modifiers());
}

void TPictureView::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseReleased(event->position().toPoint(), event->buttons(), event->modifiers());
}

}  // namespace mivo
