/*
 * Holds the pixel ratio shared by all canvases and the vector shapes that are painted on them. The
 * ratio is read when a canvas is created, so it has to be set before that; the shapes themselves
 * work in logical pixels. They wrap their changes to the painter in save and restore, which lets
 * larger pieces such as the card, the button and the default face call the smaller ones without
 * passing on pens, brushes or clips.
 */
#include "Painting.h"

#include <QPainterPath>
#include <QtMath>

#include "SkinStyle.h"

namespace skingen {

namespace {
int gPixelRatio = 1;
}  // namespace

void SetPixelRatio(int ratio) {
    gPixelRatio = ratio;
}

int PixelRatio() {
    return gPixelRatio;
}

// The device pixel ratio makes a painter scale by itself: a 70 x 70 canvas at ratio 2 has 140 x
// 140 pixels but is still painted as 70 x 70. The pixels start uninitialised, so the caller has to
// fill or cover all of them.
QImage Canvas(QSize logicalSize, QImage::Format format) {
    QImage image(logicalSize * gPixelRatio, format);
    image.setDevicePixelRatio(gPixelRatio);
    return image;
}

void FillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                 const QColor& border) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (border.alpha() > 0) {
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        // A one-pixel pen is centred on its path, so moving the path in by half a pixel keeps the
        // whole border inside the rectangle and on full pixels.
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, radius, radius);
    }
    painter.restore();
}

void DrawText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
              const QColor& colour, int flags) {
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
    painter.restore();
}

void DrawTinyText(QPainter& painter, const QRectF& rect, const QString& text, int pixelSize,
                  const QColor& colour) {
    // Centred by the glyphs' own outline: the face's line box is far taller than a digit.
    QPainterPath path;
    path.addText(0, 0, style::Font(pixelSize, true), text);
    const QRectF ink = path.boundingRect();
    // The text was laid out with its baseline at the origin, so its ink lies mostly at negative y.
    // With the ink centred at (3.2, -4.1) and a 7 x 9 box, the shift is (0, 9). Rounding to whole
    // logical pixels keeps small glyphs from blurring differently from one box to the next.
    const QPointF shift(qRound(rect.center().x() - ink.center().x()),
                        qRound(rect.center().y() - ink.center().y()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path.translated(shift));
    painter.restore();
}

void DrawBubbles(QPainter& painter, const QRect& area) {
    struct Bubble {
        qreal x, y, r;
        int alpha;
    };
    // Placed by eye relative to the area's width, away from the corners where buttons sit.
    const Bubble bubbles[] = {{0.62, -0.35, 0.16, 18},
                              {0.78, 0.95, 0.11, 14},
                              {0.47, 1.10, 0.09, 12},
                              {0.70, 0.30, 0.05, 16}};
    painter.save();
    // Some centres lie above or below the area, so the clip leaves just a part of those circles.
    // In an area of 400 x 100 at the origin the first centre is (248, -35) with radius 64, and it
    // reaches down to y = 29. The clip replaces one set by the caller until restore.
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Bubble& b : bubbles) {
        painter.setBrush(QColor(255, 255, 255, b.alpha));
        const QPointF centre(area.left() + b.x * area.width(), area.top() + b.y * area.height());
        // The radius follows the width on both axes, which keeps the circles round in a flat area.
        const qreal r = b.r * area.width();
        painter.drawEllipse(centre, r, r);
    }
    painter.restore();
}

void DrawPrimaryButton(QPainter& painter, const QRectF& rect, const QString& text, bool hover) {
    const QColor top = hover ? style::kBlueHover : QColor(40, 168, 232);
    const QColor bottom = hover ? style::kBlue : style::kBlueDeep;
    // Anchored to the button's own corners, so the full colour range shows wherever the button
    // lies.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(rect, 4, 4);
    painter.restore();
    if (!text.isEmpty()) {
        DrawText(painter, rect, text, style::Font(15, true), style::kWhite);
    }
}

void DrawCard(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Three faint layers from the largest inwards; where they overlap the tint adds up, so the
    // shadow darkens towards the card. Each is moved down by one pixel. The outermost reaches 3
    // pixels to the sides, 2 above and 4 below, and the caller must leave that much room. The card
    // is painted last to cover the middle.
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(QColor(0, 40, 80, 10));
        painter.drawRoundedRect(rect.adjusted(-i, -i + 1, i, i + 1), 5 + i, 5 + i);
    }
    painter.restore();
    FillRounded(painter, rect, 4, style::kWhite, style::kLine);
}

void DrawField(QPainter& painter, const QRectF& rect) {
    FillRounded(painter, rect, 4, style::kWhite, style::kFieldBorder);
}

// Half is the reach of the strokes' end points along each axis; the round caps add half the pen
// width. With 2.4 and a pen of 1.3 the cross reaches 3.05 from its centre.
void DrawCross(QPainter& painter, const QPointF& centre, qreal half, const QColor& colour,
               qreal width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
    painter.restore();
}

void DrawChevron(QPainter& painter, const QPointF& centre, qreal halfWidth, qreal height,
                 const QColor& colour, qreal width, bool up) {
    // The sign of dy turns the shape over: the arms end at -dy and the tip lies at +dy. With
    // height 3.6 and up set, dy is -1.8, so the tip is 1.8 above the centre.
    const qreal dy = up ? -height / 2 : height / 2;
    QPainterPath path;
    path.moveTo(centre + QPointF(-halfWidth, -dy));
    path.lineTo(centre + QPointF(0, dy));
    path.lineTo(centre + QPointF(halfWidth, -dy));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void DrawTriangleDown(QPainter& painter, const QPointF& centre, qreal halfWidth, qreal height,
                      const QColor& colour) {
    QPainterPath path;
    path.moveTo(centre + QPointF(-halfWidth, -height / 2));
    path.lineTo(centre + QPointF(halfWidth, -height / 2));
    path.lineTo(centre + QPointF(0, height / 2));
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path);
    painter.restore();
}

void DrawSpinner(QPainter& painter, const QPointF& centre, qreal radius, qreal dot, int step,
                 const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        // Adding 12 keeps the remainder from going negative: at step 2, dot 0 has age 2 and dot 3
        // has age 11. Steps below -1 would break this.
        const int age = (step - i + 12) % 12;  // 0: the leading dot
        QColor c = colour;
        // Each step of age takes 0.075 off; age 11 would come to 0.175 and is held at 0.18. This
        // replaces any alpha the given colour had.
        c.setAlphaF(qMax(0.18, 1.0 - age * 0.075));
        // Dot 0 sits at the top, and as y grows downwards the dots run clockwise.
        const qreal angle = qDegreesToRadians(i * 30.0 - 90.0);
        const QPointF at = centre + QPointF(qCos(angle), qSin(angle)) * radius;
        const qreal size = dot * (age < 3 ? 1.0 : 0.8);
        painter.setBrush(c);
        painter.drawEllipse(at, size, size);
    }
    painter.restore();
}

void DrawKeyboardIcon(QPainter& painter, const QRectF& rect, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(0.6, 0.6, -0.6, -0.6), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Key size comes from the width and row spacing from the height, so the proportions of the
    // rectangle matter. At width 18 a key is 2 wide and the columns start at 2.6, 6.0, 9.4 and
    // 12.8.
    const qreal key = rect.width() / 9.0;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) {
            painter.drawRect(QRectF(rect.left() + key * (1.3 + col * 1.7),
                                    rect.top() + rect.height() * (0.22 + row * 0.24), key, key));
        }
    }
    painter.drawRect(
        QRectF(rect.left() + key * 2.4, rect.top() + rect.height() * 0.70, key * 4.2, key * 0.9));
    painter.restore();
}

void DrawPerson(QPainter& painter, const QRectF& rect, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const qreal w = rect.width();
    const QPointF head(rect.center().x(), rect.top() + rect.height() * 0.38);
    painter.drawEllipse(head, w * 0.19, w * 0.19);
    QPainterPath body;
    // The ellipse runs to 1.26 times the height; the clip cuts it at the lower edge, which leaves
    // the shoulders.
    body.addEllipse(QRectF(rect.center().x() - w * 0.34, rect.top() + rect.height() * 0.64,
                           w * 0.68, rect.height() * 0.62));
    painter.setClipRect(rect);
    painter.drawPath(body);
    painter.restore();
}

void DrawDefaultFace(QPainter& painter, const QPointF& topLeft) {
    painter.save();
    painter.translate(topLeft);
    QLinearGradient gradient(0, 0, 0, 70);
    gradient.setColorAt(0, style::kBlueTintDeep);
    gradient.setColorAt(1, QColor(168, 212, 240));
    painter.fillRect(QRectF(0, 0, 70, 70), gradient);
    // The figure's box ends at y = 70, the lower edge of the square, so the cut shoulders meet
    // that edge without a gap.
    DrawPerson(painter, QRectF(5, 6, 60, 64), QColor(250, 252, 255));
    painter.restore();
}

void DrawBell(QPainter& painter, const QRectF& rect, const QColor& colour, bool filled) {
    const qreal w = rect.width(), h = rect.height();
    const qreal x = rect.left(), y = rect.top();
    QPainterPath bell;
    bell.moveTo(x + w * 0.18, y + h * 0.74);
    // The two curves mirror each other about the middle: 0.26 answers 0.74 and 0.22 answers 0.78.
    // A change to one side needs the same change on the other.
    bell.cubicTo(x + w * 0.26, y + h * 0.62, x + w * 0.22, y + h * 0.18, x + w * 0.5, y + h * 0.16);
    bell.cubicTo(x + w * 0.78, y + h * 0.18, x + w * 0.74, y + h * 0.62, x + w * 0.82,
                 y + h * 0.74);
    bell.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(filled ? QBrush(colour) : QBrush(Qt::NoBrush));
    painter.drawPath(bell);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(x + w * 0.5, y + h * 0.84), w * 0.11, w * 0.11);
    painter.drawEllipse(QPointF(x + w * 0.5, y + h * 0.13), w * 0.07, w * 0.07);
    painter.restore();
}

void DrawLogo(QPainter& painter, const QRectF& rect, bool onBlue) {
    // The width sets every radius and inset, so the rectangle is expected to be square.
    const qreal s = rect.width();
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, QColor(72, 194, 250));
    gradient.setColorAt(1, QColor(14, 120, 196));
    // On the blue header the tile turns white and the mark takes the blue.
    const QBrush tile = onBlue ? QBrush(Qt::white) : QBrush(gradient);
    const QBrush mark = onBlue ? QBrush(gradient) : QBrush(Qt::white);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(rect, s * 0.22, s * 0.22);
    // A ring, open at the upper right, around a play mark.
    const QRectF ring = rect.adjusted(s * 0.2, s * 0.2, -s * 0.2, -s * 0.2);
    painter.setPen(QPen(mark, s * 0.09, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts sixteenths of a degree, anticlockwise from three o'clock. The arc runs from 70 to
    // 360 degrees and leaves the first 70 open for the gold dot.
    painter.drawArc(ring, 70 * 16, 290 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::kGold);
    painter.drawEllipse(QPointF(ring.right() - s * 0.07, ring.top() + s * 0.07), s * 0.065,
                        s * 0.065);
    QPainterPath play;
    const QPointF c = rect.center();
    // Reaches further right than left so that the triangle's centre of mass, not its box, lies
    // near the middle.
    play.moveTo(c + QPointF(-s * 0.08, -s * 0.12));
    play.lineTo(c + QPointF(s * 0.13, 0));
    play.lineTo(c + QPointF(-s * 0.08, s * 0.12));
    play.closeSubpath();
    painter.setBrush(mark);
    painter.drawPath(play);
    painter.restore();
}

}  // namespace skingen
