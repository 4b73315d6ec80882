#pragma once

#include <QImage>
#include <QPushButton>

#include "ui/skin/ButtonPaint.h"

// A flat button painted from a normal and a hover picture (drawn through a colour key) or from a
// pair of icons, with hover tracking.
class CButtonST : public QPushButton {
    Q_OBJECT

public:
    // Asks SetIcons for a grey copy of the hover icon as the normal icon.
    struct GreyFromHover {};

    explicit CButtonST(QWidget* parent = nullptr);

    // 0 done, 1 the hover picture is missing, 2 a mask cannot be made; on failure the button
    // keeps no pictures or icons. The normal picture is optional (a null image).
    int SetPictures(const QImage& hover, QColor hoverTransparent, const QImage& normal = {},
                    QColor normalTransparent = {});
    // 0 done, 1 an icon cannot be read.
    int SetIcons(const QImage& hover, const QImage& normal = {});
    int SetIcons(const QImage& hover, GreyFromHover);
    // The numbered icon from the program's resource folder, as hover icon without normal icon.
    int SetIconResource(int resourceId);
    void ReleasePictures(bool destroy = true);

    void SetDrawEdgeOnHover(bool on) { edgeOnHover_ = on; }
    void SetGreyWhenDisabled(bool on) { greyWhenDisabled_ = on; }
    bool IsHovered() const { return hovered_; }
    skin::ButtonState PaintState() const;
    // The image that paints now: picture or icon, chosen by state; null when there is none.
    QImage CurrentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetHovered(bool hovered);
    void PaintEdge(QPainter& painter, skin::Edge edge) const;
    void PaintImage(QPainter& painter, const skin::ButtonState& state, const QRect& target) const;
    void PaintText(QPainter& painter, const skin::ButtonState& state, const QRect& area) const;

    bool greyWhenDisabled_ = true;
    bool hovered_ = false;
    bool edgeOnHover_ = true;
    QImage hoverIcon_, normalIcon_;
    QImage hoverPicture_, normalPicture_;  // already masked: key colour transparent
};
