/*
 * Catches Escape for one window with an event filter on the whole application and calls the given
 * function instead of delivering the key.
 */
#include "ui/skin/EscapeKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Sees every event of the application first, as the window's own message loop would.
class EscapeFilter : public QObject {
public:
    EscapeFilter(QWidget* window, std::function<void()> close)
        : QObject(window), window_(window), close_(std::move(close)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The widget test must precede the cast to QWidget. A dialog or popup is a window of its
        // own, so Escape pressed there passes.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
            static_cast<QWidget*>(watched)->window() != window_) {
            return false;
        }
        close_();
        return true;
    }

private:
    QWidget* window_;
    std::function<void()> close_;
};

}  // namespace

void CloseOnEscape(QWidget* window, std::function<void()> close) {
    // The window owns the filter, and Qt drops a destroyed filter by itself.
    qApp->installEventFilter(new EscapeFilter(window, std::move(close)));
}
