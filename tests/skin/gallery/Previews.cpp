/*
 * Paints two fixed-size pictures with QPainter, loading their numbered bitmaps afresh on each
 * paint. One lays out key cells in a grid and writes two characters on each; the other stretches a
 * masked frame over the whole widget and puts icon, texts and picture parts on it. Later drawing
 * calls cover earlier ones, so backgrounds come first. A separate event filter can keep timer
 * events from any widget.
 */
#include "Previews.h"

#include <qdrawutil.h>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/skin/ColorKey.h"
#include "ui/skin/SkinFiles.h"

namespace {

QImage Bitmap(int id) {
    return QImage(skin::ResourceFile(skin::ResourceKind::Bitmap, id));
}

class TimerFreezer : public QObject {
public:
    using QObject::QObject;
    // Returning true ends delivery before the watched widget sees the event. The timer itself
    // keeps running, and other event types pass through.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};

// Key texts of the on-screen keyboard, unshifted and shifted, with rotated rows as it shows them.
const char* const kRows[4][2] = {{"`1234567890", "~!@#$%^&*()"},
                                 {"-=[]\\;',./", "_+{}|:\"<>?"},
                                 {"abcdefghijklm", "ABCDEFGHIJKLM"},
                                 {"nopqrstuvwxyz", "NOPQRSTUVWXYZ"}};
// Each row is rotated left by its offset: in row 0 with offset 3, column 0 shows index 3 ("3" and
// "#"), and column 8 wraps to index 0 (11 % 11).
const int kOffsets[4] = {3, 7, 5, 11};

}  // namespace

void FreezeTimers(QWidget* widget) {
    // The widget is the filter's parent, so the filter lives exactly as long as it is needed.
    widget->installEventFilter(new TimerFreezer(widget));
}

KeyboardPreview::KeyboardPreview(QWidget* parent) : QWidget(parent) {
    setFixedSize(390, 121);
}

void KeyboardPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Bitmap(181));
    const QImage key = Bitmap(178), wide = Bitmap(179), back = Bitmap(180), close = Bitmap(177);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (int r = 0; r < 4; ++r) {
        // Both strings of a row have the same length, so one index serves the plain and the
        // shifted character.
        const int length = int(qstrlen(kRows[r][0]));
        for (int c = 0; c < length; ++c) {
            const int x = 8 + c * 28, y = 8 + r * 27;
            // Picks one of three 25-pixel cells of the strip, so that two keys look different from
            // the rest.
            const int cell = (r == 2 && c == 4) ? 1 : (r == 0 && c == 2) ? 2 : 0;
            p.drawImage(QPoint(x, y), key, QRect(cell * 25, 0, 25, 24));
            const int at = (c + kOffsets[r]) % length;
            p.setPen(QColor(250, 0, 0));
            p.drawText(QRect(x + 5, y + 9, 12, 14), Qt::AlignLeft | Qt::AlignTop,
                       QString(QChar(kRows[r][0][at])));
            p.setPen(QColor(125, 125, 125));
            p.drawText(QRect(x + 15, y + 3, 10, 12), Qt::AlignLeft | Qt::AlignTop,
                       QString(QChar(kRows[r][1][at])));
        }
    }
    p.setPen(Qt::black);
    p.drawImage(QPoint(316, 8), back, QRect(0, 0, 53, 24));
    p.drawText(QRect(336, 12, 20, 16), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("←"));
    p.drawImage(QPoint(288, 35), wide, QRect(78, 0, 39, 24));  // shift is on
    p.drawText(QRect(293, 42, 34, 14), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Shift"));
    p.drawImage(QPoint(330, 35), wide, QRect(0, 0, 39, 24));
    p.drawText(QRect(338, 42, 30, 14), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Caps"));
    p.drawImage(QPoint(374, 8), close, QRect(0, 0, 11, 11));
}

NoticePreview::NoticePreview(QWidget* parent) : QWidget(parent) {
    setFixedSize(250, 180);
}

void NoticePreview::paintEvent(QPaintEvent*) {
    const QImage skinImage = Bitmap(155);
    const QPixmap frame =
        QPixmap::fromImage(skin::MaskedCopy(skinImage.copy(0, 0, 80, 60), QColor(255, 0, 255)));
    QPainter p(this);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 5, 5);
    // The clip is set before anything is drawn, so the frame and all that follows are cut to the
    // rounded corners.
    p.setClipPath(shape);
    const QMargins corners(35, 25, 35, 30);
    // Equal source and target margins keep the corners unscaled. Only the parts between them
    // stretch: the 10 by 5 middle of the 80 by 60 frame fills 180 by 125.
    qDrawBorderPixmap(&p, rect(), corners, frame, frame.rect(), corners);
    p.drawImage(QRect(8, 5, 16, 16), QImage(skin::ResourceFile(skin::ResourceKind::Icon, 128)));
    p.setPen(Qt::black);
    p.drawText(QRect(33, 5, 167, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Orvix盒子"));
    p.drawImage(QPoint(210, 1), skinImage, QRect(40, 60, 40, 18));
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(QColor(22, 122, 235));
    p.drawText(QRect(8, 26, 234, 20), Qt::AlignCenter,
               QStringLiteral("新服开启：烈焰战神 双线168区"));
    // Back to the widget's own font, which ends the bold of the headline.
    p.setFont(font());
    p.setPen(QColor(12, 78, 124));
    p.drawText(QRect(8, 51, 234, 94), Qt::TextWordWrap,
               QStringLiteral("今晚20:00准时开启，首日登录即送坐骑与VIP体验卡，快来抢占先机吧！"));
    p.drawImage(QPoint(195, 155), skinImage, QRect(0, 80, 50, 20));
}
