/*
 * Paints a push button from its own images, with a hover state it tracks itself. The setters clear
 * both image pairs, then fill either the pictures or the icons. Mouse, focus and window events
 * change hovered_ through SetHovered, which asks for a repaint when the value differs. paintEvent
 * reads the state once and draws the ground, edge, image and text in that order, leaving the
 * choices of edge, image and place to the functions of ButtonPaint. A hover image is required;
 * without a normal one, the hover image stands in for it.
 */
#include "ui/skin/CButtonST.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "ui/skin/ColorKey.h"
#include "ui/skin/SkinFiles.h"

CButtonST::CButtonST(QWidget* parent) : QPushButton(parent) {
    // Without tracking, moves arrive only while a mouse button is held, and plain pointing would
    // not start a hover.
    setMouseTracking(true);
    setFlat(true);
}

int CButtonST::SetPictures(const QImage& hover, QColor hoverTransparent, const QImage& normal,
                           QColor normalTransparent) {
    // The old images go first, so a call that returns 1 (no hover picture) or 2 (a masked copy
    // failed) leaves the button without an image.
    ReleasePictures(true);
    if (hover.isNull()) {
        return 1;
    }
    // Both copies are made in locals, so that a failure of the second does not leave half a pair
    // set.
    QImage hoverMasked = skin::MaskedCopy(hover, hoverTransparent);
    QImage normalMasked = normal.isNull() ? QImage() : skin::MaskedCopy(normal, normalTransparent);
    if (hoverMasked.isNull() || (!normal.isNull() && normalMasked.isNull())) {
        return 2;
    }
    hoverPicture_ = std::move(hoverMasked);
    normalPicture_ = std::move(normalMasked);
    update();
    return 0;
}

int CButtonST::SetIcons(const QImage& hover, const QImage& normal) {
    ReleasePictures(true);
    if (hover.isNull()) {
        return 1;
    }
    hoverIcon_ = hover;
    normalIcon_ = normal;
    update();
    return 0;
}

int CButtonST::SetIcons(const QImage& hover, GreyFromHover) {
    // A null hover skips GreyCopy and lets the other overload return 1.
    return SetIcons(hover, hover.isNull() ? QImage() : skin::GreyCopy(hover));
}

int CButtonST::SetIconResource(int resourceId) {
    const QImage icon = skin::LoadPicture(skin::ResourceFile(skin::ResourceKind::Icon, resourceId));
    return SetIcons(icon);
}

// Value types release themselves; the flag is kept for callers that hand pictures on.
void CButtonST::ReleasePictures(bool) {
    hoverIcon_ = normalIcon_ = QImage();
    hoverPicture_ = normalPicture_ = QImage();
}

skin::ButtonState CButtonST::PaintState() const {
    // The values follow the field order of ButtonState: pressed, hovered, disabled.
    return {isDown(), hovered_, !isEnabled()};
}

QImage CButtonST::CurrentImage() const {
    const skin::ButtonState state = PaintState();
    // The hover picture alone tells which pair is in use, since the setters store no pair without
    // its hover image.
    const bool hasPicture = !hoverPicture_.isNull();
    const QImage& hover = hasPicture ? hoverPicture_ : hoverIcon_;
    const QImage& normal = hasPicture ? normalPicture_ : normalIcon_;
    return skin::ChooseImage(state, !normal.isNull()) == skin::ImageChoice::Normal ? normal : hover;
}

void CButtonST::SetHovered(bool hovered) {
    if (hovered_ != hovered) {
        hovered_ = hovered;
        update();
    }
}

void CButtonST::mouseMoveEvent(QMouseEvent* event) {
    const skin::PointerMove move{rect().contains(event->position().toPoint()),
                                 (event->buttons() & Qt::LeftButton) != 0,
                                 QApplication::activeWindow() != nullptr};
    const int hover = skin::HoverAfterMove(hovered_, move);
    // -1 leaves the hover as it is, for instance when the pointer is over the button while no
    // window of the program is active.
    if (hover >= 0) {
        SetHovered(hover == 1);
    }
    QPushButton::mouseMoveEvent(event);
}

void CButtonST::leaveEvent(QEvent* event) {
    SetHovered(false);
    QPushButton::leaveEvent(event);
}

void CButtonST::focusOutEvent(QFocusEvent* event) {
    SetHovered(false);
    QPushButton::focusOutEvent(event);
}

// Deactivation and being disabled end the hover; Qt itself moves the focus off a disabled button.
void CButtonST::changeEvent(QEvent* event) {
    if ((event->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (event->type() == QEvent::EnabledChange && !isEnabled())) {
        SetHovered(false);
    }
    QPushButton::changeEvent(event);
}

void CButtonST::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const skin::ButtonState state = PaintState();
    // QPushButton's own painting is not called, so this fill is the ground seen through
    // transparent parts. It has to come first, or it would cover the edge and image.
    painter.fillRect(rect(), palette().color(QPalette::Button));
    PaintEdge(painter, skin::ChooseEdge(state, edgeOnHover_));
    const QImage image = CurrentImage();
    const QRect imageRect = image.isNull() ? QRect()
                                           : skin::ImageRect(rect(), skin::LogicalSize(image),
                                                             !text().isEmpty(), state.pressed);
    if (!image.isNull()) {
        PaintImage(painter, state, imageRect);
    }
    if (!text().isEmpty()) {
        PaintText(painter, state,
                  skin::TextRect(rect(), imageRect, !image.isNull(), state.pressed));
    }
}

void CButtonST::PaintEdge(QPainter& painter, skin::Edge edge) const {
    if (edge == skin::Edge::None) {
        return;
    }
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor topLeft = edge == skin::Edge::Raised ? light : shadow;
    const QColor bottomRight = edge == skin::Edge::Raised ? shadow : light;
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the top right and bottom left corners, which both pairs of lines share,
    // take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void CButtonST::PaintImage(QPainter& painter, const skin::ButtonState& state,
                           const QRect& target) const {
    const QImage image = CurrentImage();
    const bool isPicture = !hoverPicture_.isNull();
    // Pictures grey only when asked to; icons always take the disabled look.
    const bool greyed = isPicture ? skin::DrawGreyed(state, greyWhenDisabled_) : state.disabled;
    if (!greyed) {
        painter.drawImage(target.topLeft(), image);
        return;
    }
    QImage onWhite(image.size(), QImage::Format_ARGB32_Premultiplied);
    // Keeps the copy's logical size equal to the image's: at a ratio of 2, an image 40 pixels wide
    // still covers 20 units, both in the drawing below and on the button.
    onWhite.setDevicePixelRatio(image.devicePixelRatio());
    onWhite.fill(isPicture ? Qt::white : Qt::transparent);
    {
        // The inner scope ends this painter before the image is handed to QPixmap, as an image
        // must not be converted while it is being painted on.
        QPainter white(&onWhite);
        white.drawImage(0, 0, image);
    }
    QStyleOption option;
    option.initFrom(this);
    const QPixmap disabled = style()->generatedIconPixmap(
        QIcon::Disabled, QPixmap::fromImage(std::move(onWhite)), &option);
    painter.drawPixmap(target.topLeft(), disabled);
}

void CButtonST::PaintText(QPainter& painter, const skin::ButtonState& state,
                          const QRect& area) const {
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    if (state.disabled) {
        // A light copy one pixel right and down, with the dark text drawn over it by the last
        // call, makes disabled text look engraved.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(area.translated(1, 1), flags, text());
        painter.setPen(palette().color(QPalette::Dark));
    } else {
        painter.setPen(palette().color(QPalette::ButtonText));
    }
    painter.drawText(area, flags, text());
}
