/*
 * Keeps a frame around the focused control of one window by watching the application's events.
 * FocusIn picks the control and records whether the keyboard brought the focus; moves, resizes,
 * shows and hides place the frame again. Place alone decides whether the frame shows, from
 * byKeyboard_ and marked_, so a new trigger only has to update these and call it. The filter
 * returns false throughout, so the events still reach their widgets.
 */
#include "ui/skin/FocusMark.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

#include "ui/skin/OwnAccessible.h"
#include "ui/skin/SkinStyle.h"

namespace {

// The portal's blue, lined with white inside: the blue shows on the window's greys and whites,
// the white on its blue title band.
constexpr int kOutside = 4;  // the frame lies this far around its control
// The blue line and the one-pixel lining together must stay within kOutside, or the frame would be
// drawn over the control.
constexpr int kPen = 2;

// The control a focus widget stands for: an edit inside a combo box or a password control
// stands for that control, whose focus it takes.
QWidget* ControlOf(QWidget* focused, const QWidget* window) {
    QWidget* control = focused;
    // Climbs only while the parent names the current widget as its focus proxy, and stops below
    // the window, so a plain control in a panel stands for itself.
    while (control->parentWidget() != nullptr && control->parentWidget() != window &&
           control->parentWidget()->focusProxy() == control) {
        control = control->parentWidget();
    }
    return control;
}

class MarkAccessible : public QAccessibleWidget {
public:
    explicit MarkAccessible(QWidget* mark) : QAccessibleWidget(mark) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface* MarkFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("FocusMark") && object != nullptr && object->isWidgetType()) {
        return new MarkAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

FocusMark::FocusMark(QWidget* window) : QWidget(window), window_(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // An explicit hide keeps the mark from appearing together with its parent when the window is
    // first shown.
    hide();
    qApp->installEventFilter(this);
    skin::UseOwnAccessible<MarkAccessible>(this, MarkFactory);
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != window_ || widget == this) {
        return false;
    }
    switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Other reasons, such as the window becoming active again, leave byKeyboard_ as it
            // was, so a mark shown before switching away returns with the focus.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason) {
                byKeyboard_ = true;
            } else if (reason == Qt::MouseFocusReason) {
                byKeyboard_ = false;
            }
            Follow(widget);
            break;
        }
        case QEvent::FocusOut:
            hide();  // the next focus, if any, places it again
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click on the control that already has the focus brings no FocusIn, so the press
            // itself has to end keyboard mode.
            byKeyboard_ = false;
            hide();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // When a container moves, the control inside gets no Move event of its own, although
            // its place in the window changes.
            if (!marked_.isNull() && (widget == marked_ || widget->isAncestorOf(marked_))) {
                Place();
            }
            break;
        default:
            break;
    }
    return false;
}

void FocusMark::Follow(QWidget* focused) {
    marked_ = ControlOf(focused, window_);
    Place();
}

void FocusMark::Place() {
    // For a control with a focus proxy hasFocus() answers for the proxy, so a combo box counts as
    // focused while its inner edit is.
    if (!byKeyboard_ || marked_.isNull() || !marked_->isVisible() || !marked_->hasFocus()) {
        hide();
        return;
    }
    const QRect control(marked_->mapTo(window_, QPoint(0, 0)), marked_->size());
    setGeometry(control.adjusted(-kOutside, -kOutside, kOutside, kOutside));
    raise();
    show();
    update();
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path. Inset by 1, the blue line covers the outer 2 pixels; inset by
    // 2.5, the white one covers the third, which leaves one of the 4 pixels clear next to the
    // control.
    const qreal half = kPen / 2.0;
    painter.setPen(QPen(skin::style::kSkinBlue, kPen));
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 4, 4);
    const qreal lining = kPen + 0.5;
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(lining, lining, -lining, -lining), 3, 3);
}
