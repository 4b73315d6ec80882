#include "ui/skin/EnterKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Watches every event of the application, as the window's own message loop would see them
// first, and keeps only Enter meant for this window.
class EnterFilter : public QObject {
public:
    explicit EnterFilter(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        return (key == Qt::Key_Return || key == Qt::Key_Enter) &&
               static_cast<QWidget*>(watched)->window() == window_;
    }

private:
    QWidget* window_;
};

}  // namespace

void SwallowEnterKeys(QWidget* window) {
    qApp->installEventFilter(new EnterFilter(window));
}
