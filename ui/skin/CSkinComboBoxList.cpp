#include "ui/skin/CSkinComboBoxList.h"

#include <QEvent>
#include <QPainter>

#include "ui/skin/SkinAttributes.h"

CSkinComboBoxList::CSkinComboBoxList(QWidget* parent) : QListView(parent) {
    // The frame line lies outside the viewport, so the list's own painting never covers it.
    setViewportMargins(1, 1, 1, 1);
}

QColor CSkinComboBoxList::FrameColour() const {
    return skin::ComboAttribute().frame;
}

bool CSkinComboBoxList::event(QEvent* event) {
    const bool handled = QListView::event(event);
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        painter.setPen(FrameColour());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return handled;
}
