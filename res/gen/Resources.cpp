// Pictures that a Windows build carries as numbered resources, as files in "res/": the
// on-screen keyboard strips, the notice window skin, the combo box drop button and the icons.
#include <QPainterPath>

#include "Painting.h"
#include "SkinStyle.h"
#include "Tables.h"

namespace skingen {
namespace {

enum class CellState { Normal, Hover, Pressed };
// This order is the order of the cells, left to right, in the strips drawn below.
constexpr CellState kStates[] = {CellState::Normal, CellState::Hover, CellState::Pressed};

QImage Transparent(QSize size) {
    QImage image = Canvas(size, QImage::Format_ARGB32_Premultiplied);
    // A new image has undefined pixels, so it must be cleared before shapes with soft edges are
    // blended onto it.
    image.fill(Qt::transparent);
    return image;
}

// ---- on-screen keyboard -------------------------------------------------------------------

void KeyCell(QPainter& p, const QRectF& cell, CellState state, bool special) {
    // The key gives up its bottom row to the shadow, which is the same shape one pixel lower. In a
    // cell 24 high the key covers 0 to 23 and the shadow 1 to 24, so little more than its lower
    // edge stays visible.
    const QRectF key = cell.adjusted(0, 0, 0, -1);
    QColor fill = special ? QColor(236, 240, 244) : style::kWhite;
    QColor border(188, 197, 207);
    if (state == CellState::Hover) {
        fill = style::kBlueTint;
        border = style::kBlue;
    } else if (state == CellState::Pressed) {
        fill = style::kBlueTintDeep;
        border = style::kBlueDeep;
    }
    FillRounded(p, key.translated(0, 1), 3,
                QColor(0, 30, 60, state == CellState::Pressed ? 0 : 40));
    FillRounded(p, key, 3, fill, border);
}

QImage KeyStrip(QSize cell, bool special) {
    QImage image = Transparent({cell.width() * 3, cell.height()});
    QPainter p(&image);
    for (int i = 0; i < 3; ++i) {
        KeyCell(p, QRectF(QPointF(i * cell.width(), 0), cell), kStates[i], special);
    }
    return image;
}

QImage CloseStrip() {
    QImage image = Transparent({33, 11});
    QPainter p(&image);
    for (int i = 0; i < 3; ++i) {
        // Cells are 11 wide: the second is centred at x = 16.5, and a radius of 5.5 fills it
        // without touching its neighbours' pixels.
        const QPointF centre(i * 11 + 5.5, 5.5);
        if (kStates[i] != CellState::Normal) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(kStates[i] == CellState::Hover ? style::kCloseRed : style::kCloseRedDeep);
            p.drawEllipse(centre, 5.5, 5.5);
        }
        DrawCross(p, centre, 2.4,
                  kStates[i] == CellState::Normal ? style::kTextMuted : style::kWhite, 1.3);
    }
    return image;
}

QImage KeyboardBackground() {
    QImage image = Canvas({390, 121}, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, 121);
    gradient.setColorAt(0, QColor(248, 250, 252));
    gradient.setColorAt(1, QColor(230, 235, 240));
    p.fillRect(image.rect(), gradient);
    p.fillRect(QRect(0, 0, 390, 3), style::kBlue);
    const QString caption = QStringLiteral("安全键盘");
    for (int i = 0; i < caption.size(); ++i) {
        // One character to a box, stacked downwards: the four boxes start at y = 38, 54, 70 and 86
        // and end at 102, inside the height of 121.
        DrawText(p, QRectF(372, 38 + i * 16, 16, 16), caption.mid(i, 1), style::Font(11),
                 style::kTextSoft);
    }
    return image;
}

// ---- notice window ------------------------------------------------------------------------

QPainterPath FramePath() {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, 80, 60), 4, 4);
    return path;
}

// Magenta marks what the rounded window leaves out, so its corners are drawn without blending.
void PaintNoticeFrame(QPainter& p) {
    p.fillRect(QRect(0, 0, 80, 60), style::kMagenta);
    // Switched off outside the save below, so it also holds for the border drawn after restore.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.save();
    p.setClipPath(FramePath());
    p.fillRect(QRect(0, 0, 80, 60), style::kWhite);
    QLinearGradient header(0, 0, 0, 25);
    header.setColorAt(0, style::kBlueTint);
    header.setColorAt(1, QColor(219, 239, 251));
    p.fillRect(QRect(0, 0, 80, 25), header);
    p.fillRect(QRect(0, 0, 80, 2), style::kBlue);
    p.fillRect(QRect(0, 24, 80, 1), QColor(205, 225, 240));
    p.restore();
    p.setPen(QColor(140, 196, 228));
    p.setBrush(Qt::NoBrush);
    // One less than the frame each way, because the line is drawn on the pixel at the far
    // coordinate: at 1:1 it falls on column 79 and row 59, still inside the 80 x 60 frame.
    p.drawRoundedRect(QRectF(0, 0, 79, 59), 4, 4);
}

void PaintNoticeClose(QPainter& p, const QImage& frame) {
    const int ratio = PixelRatio();
    for (int i = 0; i < 3; ++i) {
        const QRect cell(i * 40, 60, 40, 18);
        // The close button lies one pixel below the window's top edge.
        p.drawImage(cell, frame, QRect(40 * ratio, ratio, ratio, 18 * ratio));
        if (kStates[i] != CellState::Normal) {
            p.fillRect(cell.adjusted(0, 2, 0, 0),
                       kStates[i] == CellState::Hover ? style::kCloseRed : style::kCloseRedDeep);
        }
        // The highlight covers y = 62 to 78, so its middle is 70, one below the middle of the
        // cell.
        DrawCross(p, QRectF(cell).center() + QPointF(0, 1), 3.8,
                  kStates[i] == CellState::Normal ? style::kTextMuted : style::kWhite, 1.3);
    }
}

void PaintNoticeLink(QPainter& p) {
    for (int i = 0; i < 3; ++i) {
        const QRectF cell(i * 50, 80, 50, 20);
        p.fillRect(cell, style::kWhite);
        // The pill is 16 high, so the radius of 8 rounds its ends fully.
        const QRectF pill = cell.adjusted(1, 2, -1, -2);
        if (kStates[i] == CellState::Normal) {
            FillRounded(p, pill, 8, style::kWhite, style::kBlue);
        } else {
            FillRounded(p, pill, 8,
                        kStates[i] == CellState::Hover ? style::kBlue : style::kBlueDeep);
        }
        DrawText(p, pill, QStringLiteral("查看详情"), style::Font(10),
                 kStates[i] == CellState::Normal ? style::kBlue : style::kWhite);
    }
}

QImage NoticeSkin() {
    // Rows 0 to 60 hold the frame, 60 to 78 the three close cells and 80 to 100 the three link
    // cells, which take the full width of 150.
    QImage image = Canvas({150, 100}, QImage::Format_RGB32);
    image.fill(style::kWhite);
    QPainter p(&image);
    PaintNoticeFrame(p);
    // Must follow the frame and precede the close cells, which take their background from it. Copy
    // counts device pixels and gives the cells a source apart from the image being painted.
    const QImage frame = image.copy(0, 0, 80 * PixelRatio(), 60 * PixelRatio());
    PaintNoticeClose(p, frame);
    PaintNoticeLink(p);
    return image;
}

// ---- combo drop button: normal, dropped, unused, hover, disabled ----------------------------

QImage ComboButton() {
    QImage image = Transparent({110, 24});
    QPainter p(&image);
    // Cell 2 matches none of the flags and so looks the same as the normal cell.
    for (int cell = 0; cell < 5; ++cell) {
        const QRectF r(cell * 22, 0, 22, 24);
        const bool dropped = cell == 1, hover = cell == 3, disabled = cell == 4;
        if (dropped || hover) {
            FillRounded(p, r.adjusted(2, 4, -2, -4), 3,
                        dropped ? style::kBlueTintDeep : style::kBlueTint);
        }
        p.fillRect(QRectF(r.left(), 6, 1, 12), style::kLine);
        const QColor colour = disabled  ? QColor(200, 204, 208)
                              : dropped ? style::kBlueDeep
                              : hover   ? style::kBlue
                                        : style::kTextMuted;
        // The chevron points up in the dropped cell and down in the others.
        DrawChevron(p, r.center(), 3.6, 3.6, colour, 1.5, dropped);
    }
    return image;
}

// ---- icons --------------------------------------------------------------------------------

QImage AppIcon() {
    QImage image = Transparent({256, 256});
    QPainter p(&image);
    // The margin of 8 is 1/32 of the size, the same share the desktop icons use.
    DrawLogo(p, QRectF(8, 8, 240, 240));
    return image;
}

QImage PlayIcon() {
    QImage image = Transparent({16, 16});
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(style::kGreen);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QPainterPath play;
    // The corners average x = 7.93, which puts the triangle's weight at the middle of the disc.
    play.moveTo(6.2, 4.6);
    play.lineTo(11.4, 8);
    play.lineTo(6.2, 11.4);
    play.closeSubpath();
    p.setBrush(style::kWhite);
    p.drawPath(play);
    return image;
}

QImage BellIcon(bool set) {
    QImage image = Transparent({16, 16});
    QPainter p(&image);
    DrawBell(p, QRectF(1, 0.5, 14, 15), set ? style::kOrange : style::kBlue, set);
    return image;
}

}  // namespace

void AddKeyboard(SkinSet& skin) {
    // File names carry the numbers, so each picture must stay with its own. The key strips hold
    // three cells each and come out 75, 117 and 159 wide.
    skin.Add("res/bitmap177.png", CloseStrip());
    skin.Add("res/bitmap178.png", KeyStrip({25, 24}, false));
    skin.Add("res/bitmap179.png", KeyStrip({39, 24}, true));
    skin.Add("res/bitmap180.png", KeyStrip({53, 24}, true));
    skin.Add("res/bitmap181.png", KeyboardBackground());
}

void AddNoticeSkin(SkinSet& skin) {
    skin.Add("res/bitmap155.png", NoticeSkin());
}

void AddComboButton(SkinSet& skin) {
    skin.Add("res/png1004.png", ComboButton());
}

void AddDesktopIcons(SkinSet& skin, const QString& name) {
    // The sizes desktops look for in the hicolor theme, each drawn anew rather than scaled.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        // Goes through Canvas, so the pixel size matches the folder name only while the ratio is
        // 1.
        QImage image = Transparent({size, size});
        QPainter p(&image);
        // Scales with the icon: 0.5 at size 16, 8 at size 256.
        const qreal margin = size / 32.0;
        DrawLogo(p, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
        // Ends the painting first, so the image is handed over with no painter active on it.
        p.end();
        // The size fills both places marked %1, and the name goes in last, so a percent sign in it
        // isn't taken for a marker.
        skin.Add(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(name), image);
    }
}

void AddIcons(SkinSet& skin) {
    skin.Add("res/icon128.png", AppIcon());
    skin.Add("res/icon160.png", PlayIcon());
    skin.Add("res/icon161.png", BellIcon(true));
    skin.Add("res/icon162.png", BellIcon(false));
}

}  // namespace skingen
