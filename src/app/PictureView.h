#pragma once
// The main picture's view: shows a picture stretched to the widget's size and
// repaints only the parts asked for, drawing straight from the QImage (a
// pixmap of a large picture takes far longer to make than to draw). The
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
    const QImage* picture_ = nullptr;
};

}  // namespace mivo
