/*
 * Press settles who moves the window for this drag; Move acts only when the window system
 * declined.
 */
#include "ui/base/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace uibase {

void WindowDrag::Press(QWidget* window, const QMouseEvent* event) {
    if (QWindow* handle = window->windowHandle(); handle != nullptr && handle->startSystemMove()) {
        following_ = false;
        return;
    }
    following_ = true;
    // Pressed at (130, 90) with the frame at (100, 50), this is (30, 40), which Move subtracts.
    offset_ = event->globalPosition().toPoint() - window->frameGeometry().topLeft();
}

void WindowDrag::Move(QWidget* window, const QMouseEvent* event) {
    if (following_ && event->buttons().testFlag(Qt::LeftButton)) {
        window->move(event->globalPosition().toPoint() - offset_);
    }
}

}  // namespace uibase
