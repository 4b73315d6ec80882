/*
 * Paints a fixed set of small pictures with Qt and hands them out by name as PNG bytes with their
 * validators. The first call of Find paints the whole set, and calls arriving meanwhile wait for
 * it. After that the map is only read, which is why lookups take no lock; code that changes it
 * later would need one.
 */
#include "portal/Pictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>

#include "portal/Validators.h"

namespace portal {
namespace {

const QColor kBlue(29, 160, 227);

// Encodes in memory: the buffer writes into bytes without owning it, so bytes is declared first
// and outlives it.
std::string ToPng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The variant indexes tints directly and must be 0 to 3; Find passes its picture number less one.
QImage Avatar(int variant) {
    const std::array<QColor, 4> tints = {kBlue, QColor(27, 178, 85), QColor(240, 140, 40),
                                         QColor(150, 90, 200)};
    QImage image(72, 80, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 80);
    sky.setColorAt(0, tints[variant].lighter(150));
    sky.setColorAt(1, tints[variant]);
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawEllipse(QRectF(22, 14, 28, 28));              // head
    // The shape reaches from y 46 to 90 in a picture 80 high, so the figure runs off the bottom
    // edge.
    painter.drawRoundedRect(QRectF(10, 46, 52, 44), 24, 24);  // shoulders
    return image;
}

// Privilege glyphs, drawn in a 28x30 box.
QPainterPath Glyph(int kind) {
    QPainterPath path;
    const QPointF c(14, 15);
    // The remainder lets the shapes repeat for larger kinds; 5 is the crown, which the default
    // branch draws.
    switch (kind % 6) {
        case 0: {  // star
            QPolygonF star;
            for (int i = 0; i < 10; ++i) {
                // Ten points 36 degrees apart, alternately 11 and 5 from the centre, make the five
                // tips. The first angle is minus 90 degrees, which is straight up because y grows
                // downwards: point 0 lies at (14, 4), point 1 at about (16.9, 11).
                const double r = i % 2 == 0 ? 11 : 5;
                const double a = -M_PI / 2 + i * M_PI / 5;
                star << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            }
            // The outline is not closed by a last point as the other polygons are; filling closes
            // it.
            path.addPolygon(star);
            break;
        }
        case 1:  // gift box
            path.addRect(QRectF(5, 12, 18, 13));
            path.addRect(QRectF(4, 8, 20, 4));
            break;
        case 2:  // coin
            path.addEllipse(c, 10, 10);
            break;
        case 3:  // diamond
            path.addPolygon(QPolygonF({QPointF(14, 4), QPointF(25, 15), QPointF(14, 26),
                                       QPointF(3, 15), QPointF(14, 4)}));
            break;
        case 4:  // arrow up
            path.addPolygon(
                QPolygonF({QPointF(14, 3), QPointF(25, 15), QPointF(18, 15), QPointF(18, 26),
                           QPointF(10, 26), QPointF(10, 15), QPointF(3, 15), QPointF(14, 3)}));
            break;
        default:  // crown
            path.addPolygon(
                QPolygonF({QPointF(4, 24), QPointF(4, 9), QPointF(9, 15), QPointF(14, 6),
                           QPointF(19, 15), QPointF(24, 9), QPointF(24, 24), QPointF(4, 24)}));
    }
    return path;
}

// The launcher keys out white around normal icons and magenta around hover icons, so the
// edges stay hard (no antialiasing) to leave no fringe in those colours.
QImage PrivilegeIcon(int kind, bool hover) {
    // The size matches the box that Glyph draws in, so the path needs no scaling or shifting.
    QImage image(28, 30, QImage::Format_RGB32);
    image.fill(hover ? QColor(255, 0, 255) : QColor(255, 255, 255));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    const std::array<QColor, 6> colours = {QColor(245, 180, 0),  QColor(230, 80, 80),
                                           QColor(240, 160, 30), kBlue,
                                           QColor(27, 178, 85),  QColor(200, 120, 220)};
    // The same remainder as in Glyph picks the colour, so a shape keeps its colour in both states
    // and the hover one is only lighter.
    painter.setBrush(hover ? colours[kind % 6].lighter(125) : colours[kind % 6]);
    painter.drawPath(Glyph(kind));
    return image;
}

// Variant 1 is blue and any other is orange-red. Shapes are placed in proportion to the size, so
// the small banner is the same picture at half the scale.
QImage Banner(int variant, QSize size, bool over) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, size.width(), size.height());
    const QColor base = variant == 1 ? kBlue : QColor(230, 90, 60);
    band.setColorAt(0, over ? base.lighter(130) : base);
    band.setColorAt(1, base.darker(140));
    painter.fillRect(image.rect(), band);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    // A quarter of the height is the measure for the circles and the strip. At 300x120 it is 30,
    // so circle 1 has its centre at (99, 60) and a radius of 24, and the strip covers the lowest
    // 15 pixels.
    const double unit = size.height() / 4.0;
    for (int i = 0; i < 5; ++i) {
        painter.drawEllipse(QPointF(size.width() * (0.15 + 0.18 * i), unit * (1 + i % 3)),
                            unit * (0.6 + 0.2 * (i % 2)), unit * (0.6 + 0.2 * (i % 2)));
    }
    painter.setBrush(QColor(244, 244, 244));
    painter.drawRect(QRectF(0, size.height() - unit / 2, size.width(), unit / 2));
    return image;
}

}  // namespace

// An unknown name gives nullopt. A known one gives a copy, so the caller holds nothing that
// belongs to the map.
std::optional<Picture> Pictures::Find(const std::string& name) {
    // Should the painting throw, the flag stays unset and the next call paints again; the
    // assignments below then simply overwrite what was stored.
    std::call_once(painted_, [this] {
        std::map<std::string, std::string> pngs;
        for (int i = 1; i <= 4; ++i) {
            // Names count from 1 but variants from 0: "avatar_1" is variant 0. The icons below do
            // the same, while Banner takes the number as it is.
            pngs["avatar_" + std::to_string(i)] = ToPng(Avatar(i - 1));
        }
        for (int i = 1; i <= 6; ++i) {
            pngs["priv_" + std::to_string(i)] = ToPng(PrivilegeIcon(i - 1, false));
            pngs["priv_" + std::to_string(i) + "_hover"] = ToPng(PrivilegeIcon(i - 1, true));
        }
        for (int i = 1; i <= 2; ++i) {
            const std::string ad = "ad_" + std::to_string(i);
            pngs[ad] = ToPng(Banner(i, QSize(300, 120), false));
            pngs[ad + "_over"] = ToPng(Banner(i, QSize(300, 120), true));
            pngs[ad + "_small"] = ToPng(Banner(i, QSize(150, 60), false));
        }
        // Read once after the painting, so the whole set shares one modification time.
        const std::time_t painted = std::time(nullptr);
        for (auto& [picture, png] : pngs) {
            pictures_[picture] = Picture{png, EntityTag(png), painted};
        }
    });
    const auto found = pictures_.find(name);
    if (found == pictures_.end()) {
        return std::nullopt;
    }
    return found->second;
}

}  // namespace portal
