/*
 * Paints one cell of a picture strip, chosen by the hover and press flags. Entering, or moving
 * inside, starts tracking, which sets the hover flag and shows the tooltip once per visit; leaving
 * clears the tracking, hover and press flags together, so the next entry starts afresh.
 */
#include "ui/skin/CImageButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/skin/ButtonPaint.h"

namespace {

constexpr int kToolTipShowMs = 20000;  // ten times the 2 s automatic delay

}  // namespace

CImageButton::CImageButton(QWidget* parent) : QPushButton(parent) {
    setMouseTracking(true);
    setFlat(true);
}

void CImageButton::SetPicture(const QString& path) {
    SetPicture(path.isEmpty() ? QImage() : QImage(path));
}

void CImageButton::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

// Hover arrives at once: the 1 ms hover time of the tracking request.
void CImageButton::StartTracking() {
    // Moves arrive in a stream; the flag lets only the first one through, so the tooltip is not
    // hidden and shown again on each.
    if (!tracking_) {
        tracking_ = true;
        OnMouseHover();
    }
}

void CImageButton::OnMouseHover() {
    hovered_ = true;
    update();
    QToolTip::hideText();
    toolTipShown_ = false;
    if (!toolTipText_.isEmpty()) {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTipText_, this, rect(),
                           kToolTipShowMs);
        toolTipShown_ = true;
    }
}

void CImageButton::OnMouseLeave() {
    tracking_ = false;
    pressed_ = false;
    hovered_ = false;
    update();
}

void CImageButton::enterEvent(QEnterEvent* event) {
    StartTracking();
    QPushButton::enterEvent(event);
}

void CImageButton::mouseMoveEvent(QMouseEvent* event) {
    // While a mouse button is held, Qt also delivers moves from outside the widget, and those must
    // not start a hover.
    if (rect().contains(event->position().toPoint())) {
        StartTracking();
    }
    QPushButton::mouseMoveEvent(event);
}

void CImageButton::leaveEvent(QEvent* event) {
    OnMouseLeave();
    QPushButton::leaveEvent(event);
}

void CImageButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
    }
    QPushButton::mousePressEvent(event);
}

void CImageButton::paintEvent(QPaintEvent*) {
    // The base class is not asked to paint, so without a picture whatever lies behind the button
    // stays visible.
    if (picture_.isNull()) {
        return;
    }
    const QRect cell = skin::ImageButtonCell(size(), picture_.size(), hovered_, pressed_);
    if (!cell.isEmpty()) {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), picture_, cell);
    }
}
