#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace uibase {

// Dragging a caption-less window by its own surface. The window system moves it wherever it
// offers to (a Wayland compositor, an X window manager): a Wayland window cannot place itself,
// and an X window manager may ignore a mapped window's own moves. Only where nothing offers (a
// bare X server) does the window follow the mouse by itself.
class WindowDrag {
public:
    // A left press on the window's free area.
    void Press(QWidget* window, const QMouseEvent* event);
    void Move(QWidget* window, const QMouseEvent* event);
    void Release() { following_ = false; }
    // Whether the window is following the mouse by itself.
    bool Following() const { return following_; }

private:
    bool following_ = false;
    QPoint offset_;
};

}  // namespace uibase
