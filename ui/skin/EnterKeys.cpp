#include "ui/skin/EnterKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "ui/skin/CHyperLink.h"

namespace {

// Watches every event of the application, as the window's own message loop would see them
// first, and keeps Enter meant for this window from everything but a focused control.
class EnterFilter : public QObject {
public:
    explicit EnterFilter(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) ||
            static_cast<QWidget*>(watched)->window() != window_) {
            return false;
        }
        PressFocusedControl(watched);
        return true;
    }

private:
    QWidget* window_;
};

}  // namespace

void SwallowEnterKeys(QWidget* window) {
    qApp->installEventFilter(new EnterFilter(window));
}

bool PressFocusedControl(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (widget == nullptr || !widget->hasFocus() || !widget->isEnabled()) {
        return false;
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->click();
        return true;
    }
    if (auto* link = qobject_cast<CHyperLink*>(widget)) {
        link->Press();
        return true;
    }
    return false;
}
