/*
 * Draws a label as a link and tracks the pointer for it. The first mouse move sets the hover flag,
 * switches to the underlined font and starts a repeating timer; the timer undoes all three once it
 * finds the pointer outside. The colour is not stored on a change but worked out from the hover
 * flag at paint time. Clicks from the mouse and from the keyboard both leave through clicked().
 */
#include "ui/skin/CHyperLink.h"

#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include "ui/skin/HyperLinkLogic.h"
#include "ui/skin/LabelFormat.h"
#include "ui/skin/LinkAccessible.h"

namespace {

constexpr int kLeaveTestMs = 100;

}  // namespace

CHyperLink::CHyperLink(QWidget* parent) : CHyperLink(QString(), parent) {}

CHyperLink::CHyperLink(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    BuildFonts();
    skin::MakeLinkAccessible(this);
}

void CHyperLink::BuildFonts() {
    plainFont_ = font();
    underlinedFont_ = plainFont_;
    underlinedFont_.setUnderline(true);
}

CHyperLink::~CHyperLink() {
    leaveTimer_.stop();
}

void CHyperLink::Attach() {
    if (address_.isEmpty()) {
        address_ = text();
    }
    if (text().isEmpty()) {
        setText(address_);
    }
    BuildFonts();
    // Measured in the underlined font, which is the one shown during hover.
    const QSize extent = QFontMetrics(underlinedFont_).size(0, text());
    // What surrounds the text area: a 104x24 frame with 100x20 contents gives 4x4.
    const QSize nonClient = frameGeometry().size() - contentsRect().size();
    setGeometry(skin::FitToText(geometry(), extent, nonClient, style_));

    setCursor(Qt::PointingHandCursor);
    SetPlainFont();
    setToolTip(address_);
}

void CHyperLink::SetPlainFont() {
    setFont(plainFont_);
    update();
}

QColor CHyperLink::CurrentTextColour() const {
    return skin::LinkTextColour(hovered_, linkColour_, hoverColour_);
}

void CHyperLink::mouseMoveEvent(QMouseEvent* event) {
    // Later moves change nothing, so they don't restart the timer and put off its leave test.
    if (!hovered_) {
        hovered_ = true;
        setFont(underlinedFont_);
        update();
        leaveTimer_.start(kLeaveTestMs, this);
    }
    QLabel::mouseMoveEvent(event);
}

void CHyperLink::timerEvent(QTimerEvent* event) {
    if (event->timerId() == leaveTimer_.timerId()) {
        OnLeaveTimer(mapFromGlobal(QCursor::pos()));
        return;
    }
    QLabel::timerEvent(event);
}

void CHyperLink::OnLeaveTimer(QPoint pointer) {
    if (rect().contains(pointer)) {
        return;
    }
    hovered_ = false;
    leaveTimer_.stop();
    setFont(plainFont_);
    if (QWidget* parent = parentWidget()) {
        // The parent takes the rectangle in its own coordinates, which is what geometry() gives.
        parent->update(skin::LeaveRepaintRect(geometry()));
    }
    update();
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the label that was pressed even if the pointer has left it, so
    // dragging off the link cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

void CHyperLink::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        Press();
        return;
    }
    QLabel::keyPressEvent(event);
}

void CHyperLink::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(CurrentTextColour());
    painter.setFont(font());
    painter.drawText(contentsRect(), skin::LabelTextFlags(style_, text()),
                     skin::DisplayText(text()));
}
