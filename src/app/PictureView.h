#pragma once
// The main picture's view: shows a picture stretched to the widget's size and
// repaints only the parts asked for. A picture larger than the view is
// area-averaged to the view's size once per change (as the live view is, so
// a micrometer's ticks come out even) and drawn 1:1 from that copy; a
// picture enlarged (the editor's zoom) is drawn straight from the QImage,
// its pixels kept sharp (a pixmap of a large picture takes far longer to
// make than to draw). The
// widget may be larger than its panel and shifted by a negative left or top.
// Pointer presses, moves and releases are passed on in widget coordinates.
#include <QImage>
#include <QWidget>

namespace mivo {

class TPictureView : public QWidget {
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent = nullptr);

    // Shows the picture at `picture`, which its owner keeps alive and may
    // change in place (then calls UpdatePictureRect); holding a pointer, not a
    // shared copy, keeps a paint on the owner's picture from copying it whole.
    // Null shows nothing.
    void SetPicture(const QImage* picture);
    const QImage* Picture() const { return picture_; }
    // Repaints the part of the view that shows `pictureRect` of the picture.
    void UpdatePictureRect(const QRect& pictureRect);

signals:
    void MousePressed(QPoint onView, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void MouseMoved(QPoint onView, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void MouseReleased(QPoint onView, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The picture at the view's size when it is shrunk; null otherwise.
    const QImage& Shrunk();

    const QImage* picture_ = nullptr;
    QImage shrunk_;
    qint64 shrunkFrom_ = 0;  // the picture's cache key when shrunk_ was made
};

}  // namespace mivo
