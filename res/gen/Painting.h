#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

// Drawing pieces the skin is made of. Every function leaves the painter as it found it.
namespace skingen {

// The skin is drawn once at 1:1 and once at 2:1 for high-density screens. Every picture starts as
// a canvas: its pixels are the logical size times the ratio, and painting on it stays in logical
// pixels, so the tables never see the ratio.
void SetPixelRatio(int ratio);
int PixelRatio();
QImage Canvas(QSize logicalSize, QImage::Format format);

void FillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                 const QColor& border = Qt::transparent);
void DrawText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
              const QColor& colour, int flags = Qt::AlignCenter);
// Text set in a given pixel height, one glyph at a time, for the tiny level pictures.
void DrawTinyText(QPainter& painter, const QRectF& rect, const QString& text, int pixelSize,
                  const QColor& colour);

// Soft translucent circles that decorate the blue header, clipped to the area.
void DrawBubbles(QPainter& painter, const QRect& area);
void DrawPrimaryButton(QPainter& painter, const QRectF& rect, const QString& text, bool hover);
void DrawCard(QPainter& painter, const QRectF& rect);
void DrawField(QPainter& painter, const QRectF& rect);

void DrawCross(QPainter& painter, const QPointF& centre, qreal half, const QColor& colour,
               qreal width);
void DrawChevron(QPainter& painter, const QPointF& centre, qreal halfWidth, qreal height,
                 const QColor& colour, qreal width, bool up = false);
void DrawTriangleDown(QPainter& painter, const QPointF& centre, qreal halfWidth, qreal height,
                      const QColor& colour);
// Twelve dots around a circle, brightest at the given step; twelve steps make a full turn.
void DrawSpinner(QPainter& painter, const QPointF& centre, qreal radius, qreal dot, int step,
                 const QColor& colour);
void DrawKeyboardIcon(QPainter& painter, const QRectF& rect, const QColor& colour);
void DrawPerson(QPainter& painter, const QRectF& rect, const QColor& colour);
// The face a player without a picture of their own has, in a 70 x 70 square at the given corner.
void DrawDefaultFace(QPainter& painter, const QPointF& topLeft);
void DrawBell(QPainter& painter, const QRectF& rect, const QColor& colour, bool filled);
// The launcher's mark: a blue tile with a white ring and play sign, or the reverse on blue.
void DrawLogo(QPainter& painter, const QRectF& rect, bool onBlue = false);

}  // namespace skingen
