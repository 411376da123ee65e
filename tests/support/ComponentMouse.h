#pragma once
// The user's mouse on a camera component: events sent to the widget on top
// at a component position (the video window live, the shape layer over a
// frozen picture), as the window system would deliver them.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "VideoCameraDS.h"
#include "VideoWindow.h"

namespace mivo::test {

inline QWidget* MouseTarget(TVideoCameraDS* camera) {
    return camera->Frozen ? static_cast<QWidget*>(camera->MeasureImage) : static_cast<QWidget*>(camera->VideoWindow);
}

inline void SendMouse(TVideoCameraDS* camera, QEvent::Type type, const QPointF& at,
                      Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = MouseTarget(camera);
    const QPointF local = at - QPointF(target->mapTo(camera, QPoint(0, 0)));
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, target->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, modifiers);
    QApplication::sendEvent(target, &event);
}

// Press, move half way and to the end, release.
inline void DragMouse(TVideoCameraDS* camera, const QPointF& from, const QPointF& to,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendMouse(camera, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    SendMouse(camera, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, modifiers);
    SendMouse(camera, QEvent::MouseMove, to, Qt::LeftButton, modifiers);
    SendMouse(camera, QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
}

}  // namespace mivo::test
