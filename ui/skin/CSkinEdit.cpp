/*
 * Draws a line edit in the colours of the shared edit record. The constructor sets the margins and
 * loads the palette once, while the two frame lines take their colours from the record at each
 * paint and go over what QLineEdit has drawn. Both follow the enabled state, the palette through
 * its colour groups and the frame through isEnabled().
 */
#include "ui/skin/CSkinEdit.h"

#include <QEvent>
#include <QPainter>

#include "ui/skin/SkinAttributes.h"

namespace {

constexpr int kFrameLines = 2;

void SetIfGiven(QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole role,
                const std::optional<QColor>& colour) {
    if (colour) {
        palette.setColor(group, role, *colour);
    }
}

}  // namespace

// The frame lines lie inside the widget, so the text keeps clear of them.
CSkinEdit::CSkinEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setTextMargins(kFrameLines, kFrameLines, kFrameLines, kFrameLines);
    ApplyColours();
}

// During the base constructor the call to ApplyColours reaches CSkinEdit's own version, not the
// empty override, so the skin's palette and margins are already set and have to be undone here.
CSkinEditEx::CSkinEditEx(QWidget* parent) : CSkinEdit(parent) {
    setTextMargins(0, 0, 0, 0);
    setPalette(QPalette());
}

void CSkinEdit::SetClientEdge(bool on) {
    clientEdge_ = on;
    update();
}

void CSkinEdit::ApplyColours() {
    const CSkinEditAttribute& record = skin::EditAttribute();
    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        SetIfGiven(colours, group, QPalette::Base, record.background);
        SetIfGiven(colours, group, QPalette::Text, record.text);
    }
    SetIfGiven(colours, QPalette::Disabled, QPalette::Base, record.disabledBackground);
    SetIfGiven(colours, QPalette::Disabled, QPalette::Text, record.disabledText);
    setPalette(colours);
}

std::pair<QColor, QColor> CSkinEdit::FrameLineColours() const {
    const CSkinEditAttribute& record = skin::EditAttribute();
    const bool enabled = isEnabled();
    const QColor background =
        skin::PaintDefault(enabled ? record.background : record.disabledBackground);
    const QColor frame = skin::PaintDefault(enabled ? record.frame : record.disabledFrame);
    return {clientEdge_ ? frame : background, background};
}

void CSkinEdit::PaintFrame(QPainter& painter) {
    const auto [outer, inner] = FrameLineColours();
    painter.setPen(outer);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's size, hence the
    // extra -1: at width 100 the outer line takes columns 0 and 99, the inner one 1 and 98.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(inner);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void CSkinEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    PaintFrame(painter);
}

void CSkinEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
    QLineEdit::changeEvent(event);
}
