/*
 * Builds the ready-styled widgets of a panel: a logo, a text and a button. Each is created as a
 * child of the given parent, which then owns it, and is returned without a position. Placing them
 * and connecting the button is left to the caller.
 */
#include "ui/skin/PanelLook.h"

#include <QLabel>
#include <QPushButton>

#include "ui/skin/SkinFiles.h"

namespace skin {

QLabel* PanelLogo(QWidget* parent, int size) {
    auto* logo = new QLabel(parent);
    QImage mark = LoadPicture(ResourceFile(ResourceKind::Icon, 128));
    // Without a picture the label is still returned, just with no pixmap, so callers need no null
    // check.
    if (!mark.isNull()) {
        const qreal ratio = mark.devicePixelRatio();
        // Scaling counts device pixels: size 64 at ratio 2 gives at most 128 pixels a side, and
        // the ratio set afterwards brings that back to 64 logical pixels.
        mark =
            mark.scaled(QSize(size, size) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        mark.setDevicePixelRatio(ratio);
        logo->setPixmap(QPixmap::fromImage(mark));
    }
    logo->setAlignment(Qt::AlignCenter);
    return logo;
}

QLabel* PanelText(QWidget* parent, const QString& text, int pixelSize, QColor colour, bool bold) {
    auto* label = new QLabel(text, parent);
    QFont font(style::Face());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    // WindowText is the palette role a QLabel draws its text with.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QPushButton* PanelButton(QWidget* parent, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    // The radius of 17 in the style sheet is half this height, which makes the ends round; change
    // both together.
    button->setFixedSize(120, 34);
    button->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; color: white; border: none; border-radius: 17px;"
            " font-family: '%3'; font-size: 14px; }"
            "QPushButton:hover { background: %2; } QPushButton:pressed { background: %2; }")
            .arg(style::kSkinBlue.name(), style::kSkinBlueDeep.name(), style::Face()));
    return button;
}

}  // namespace skin
