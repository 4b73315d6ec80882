#pragma once

#include <QPointer>
#include <QWidget>

// The keyboard focus drawn in the skin's look: a rounded frame in the portal's blue around the
// control that holds the focus in one window. It shows once the focus has moved by keyboard (Tab,
// Shift+Tab, a shortcut) and goes at the next mouse press in the window, as a focus rectangle
// does; it follows its control when that moves and hides with it. It takes no clicks and lasts
// as long as the window. Assistive technology is told of the focus itself and never sees the mark.
class FocusMark : public QWidget {
    Q_OBJECT

public:
    explicit FocusMark(QWidget* window);

    // The control framed now; null while no frame shows.
    QWidget* Marked() const { return isVisible() ? marked_.data() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(QWidget* focused);
    void Place();

    QWidget* window_;
    QPointer<QWidget> marked_;
    bool byKeyboard_ = false;
};
