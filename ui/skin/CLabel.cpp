/*
 * Paints a label's background and text itself from optional colours, falling back to the palette
 * where none is set. The colour and font setters store their value, then go through Redraw and
 * return the label, so calls can be chained.
 */
#include "ui/skin/CLabel.h"

#include <QPainter>

#include "ui/skin/LabelFormat.h"

CLabel::CLabel(QWidget* parent) : QLabel(parent) {}

CLabel::CLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

CLabel& CLabel::Redraw() {
    // This paints the label before returning, whereas the parent's update below only queues a
    // repaint.
    repaint();
    if (QWidget* parent = parentWidget()) {
        parent->update(geometry());
    }
    return *this;
}

CLabel& CLabel::SetBackground(QColor colour, QColor, int) {
    background_ = colour;
    return Redraw();
}

CLabel& CLabel::SetTextColour(QColor colour) {
    textColour_ = colour;
    return Redraw();
}

CLabel& CLabel::SetBold(bool on) {
    QFont f = font();
    f.setWeight(on ? QFont::Bold : QFont::Normal);
    setFont(f);
    return Redraw();
}

// The character set has no meaning for Qt's fonts; the face name alone chooses the font.
CLabel& CLabel::SetFace(const QString& name, int) {
    QFont f = font();
    // The list replaces the font's whole family list, so no earlier face stays behind as a
    // fallback.
    f.setFamilies({name});
    setFont(f);
    return Redraw();
}

CLabel& CLabel::SetPointSize(int points) {
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    return Redraw();
}

void CLabel::SetTextStyle(std::uint32_t style) {
    style_ = style;
    // Unlike the chained setters, this only queues a repaint, so several changes in a row can
    // merge into one.
    update();
}

QColor CLabel::TextColour() const {
    return textColour_.value_or(palette().color(QPalette::WindowText));
}

// Read at paint time, so a change of the system colours shows at once.
QColor CLabel::BackgroundColour() const {
    return background_.value_or(palette().color(QPalette::Button));
}

void CLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColour());
    painter.setPen(TextColour());
    painter.setFont(font());
    painter.drawText(rect(), skin::LabelTextFlags(style_, text()), skin::DisplayText(text()));
}
