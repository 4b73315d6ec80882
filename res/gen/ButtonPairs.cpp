// The picture pairs of the skinned buttons: "Pic/<name>-正常状态.jpg" and "-划过状态.jpg", each
// drawn over the part of the window background that the button covers.
#include "Painting.h"
#include "SkinStyle.h"
#include "Tables.h"

namespace skingen {
namespace {

// Draws the normal and the hover picture of each button in kPairs and adds both to the skin.
// AddButtonPairs cuts the button's area out of its backdrop, PaintGlyph chooses the drawing by the
// pair's Glyph, and the finished image is stored under a name made from the pair and the state.
// Drawing coordinates start at the corner of the cut-out, not of the window.
enum class Glyph { Close, Minimise, PagePill, SignIn, Help, AccountMenu, QuickRegister };

// The name becomes part of both file names, place is the area within the backdrop, and text
// matters only to the glyphs that write a label: PagePill, SignIn and QuickRegister.
struct ButtonPair {
    QString name;
    QString backdrop;
    QRect place;
    Glyph glyph;
    QString text = {};
};

// Rectangles are x, y, width, height. The three pills start 49 apart (693, 742, 791) and are 36
// wide, which leaves 13 between them.
const ButtonPair kPairs[] = {
    {"导航按钮-充值", "bklogin.png", {693, 90, 36, 22}, Glyph::PagePill, "充值"},
    {"导航按钮-兑换", "bklogin.png", {742, 90, 36, 22}, Glyph::PagePill, "兑换"},
    {"导航按钮-论坛", "bklogin.png", {791, 90, 36, 21}, Glyph::PagePill, "论坛"},
    {"主界面登陆按钮", "title.png", {105, 36, 124, 30}, Glyph::SignIn, "登 录"},
    {"窗口按钮-关闭按钮", "bklogin.png", {800, 0, 40, 23}, Glyph::Close},
    {"窗口按钮-最小化按钮", "bklogin.png", {760, 0, 40, 23}, Glyph::Minimise},
    {"积分提示文字", "bklogin.png", {285, 96, 13, 15}, Glyph::Help},
    {"帐号下拉按钮", "bklogin.png", {236, 26, 20, 26}, Glyph::AccountMenu},
    {"快速注册", "title.png", {285, 92, 190, 22}, Glyph::QuickRegister, "快速注册，领取专属特权 ›"},
};

void PaintPagePill(QPainter& p, const QRectF& r, const QString& text, bool hover) {
    // One pixel of backdrop stays visible all round: a 36 by 22 area gives a 34 by 20 pill, and
    // half its height, 10, makes the ends semicircles.
    const QRectF pill = r.adjusted(1, 1, -1, -1);
    if (hover) {
        FillRounded(p, pill, pill.height() / 2, style::kBlue);
    } else {
        FillRounded(p, pill, pill.height() / 2, style::kWhite, style::kFieldBorder);
    }
    DrawText(p, pill, text, style::Font(12), hover ? style::kWhite : style::kBlue);
}

void PaintSignIn(QPainter& p, const QRectF& r, const QString& text, bool hover) {
    FillRounded(p, r.adjusted(1, 1, -1, -1), 4, hover ? style::kBlueTint : style::kWhite);
    // In the 124 by 30 area the icon spans x 30 to 46 and y 7 to 23, centred vertically.
    const QRectF icon(r.left() + 30, r.center().y() - 8, 16, 16);
    DrawPerson(p, icon, hover ? style::kBlueDeep : style::kBlue);
    DrawText(p, r.adjusted(22, 0, 0, 0), text, style::Font(14, true),
             hover ? style::kBlueDeep : style::kBlue);
}

void PaintHelp(QPainter& p, const QRectF& r, bool hover) {
    const QPointF c = r.center();
    // Pen, brush and render hint are changed only for the circle; restoring them keeps them from
    // affecting the text drawn next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(hover ? Qt::NoPen : QPen(style::kTextSoft, 1.1));
    p.setBrush(hover ? QBrush(style::kBlue) : QBrush(Qt::NoBrush));
    // With the 1.1 pen the outlined circle is 2 * (5.6 + 0.55) = 12.3 across, which just fits the
    // 13 pixel width; on hover it is a filled disc without an outline.
    p.drawEllipse(c, 5.6, 5.6);
    p.restore();
    DrawText(p, r.adjusted(0, 0, 0, -1), "?", style::Font(10, true),
             hover ? style::kWhite : style::kTextMuted);
}

void PaintQuickRegister(QPainter& p, const QRectF& r, const QString& text, bool hover) {
    QFont font = style::Font(12);
    font.setUnderline(hover);
    DrawText(p, r.adjusted(2, 0, 0, 0), text, font, hover ? style::kBlueDeep : style::kBlue,
             Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintGlyph(QPainter& p, const ButtonPair& pair, const QRectF& r, bool hover) {
    switch (pair.glyph) {
        case Glyph::Close:
            if (hover) {
                // The hover background must be painted before the cross, or it would cover it.
                p.fillRect(r, style::kCloseRed);
            }
            DrawCross(p, r.center(), 4.5, style::kWhite, 1.4);
            break;
        case Glyph::Minimise:
            if (hover) {
                // An alpha of 46 out of 255 is about 18 percent white, so the backdrop shows
                // through.
                p.fillRect(r, QColor(255, 255, 255, 46));
            }
            // In a 40 by 23 area the bar runs from x 15 to 25, with its top edge at the middle, y
            // 11.5.
            p.fillRect(QRectF(r.center().x() - 5, r.center().y(), 10, 1.4), style::kWhite);
            break;
        case Glyph::PagePill:
            PaintPagePill(p, r, pair.text, hover);
            break;
        case Glyph::SignIn:
            PaintSignIn(p, r, pair.text, hover);
            break;
        case Glyph::Help:
            PaintHelp(p, r, hover);
            break;
        case Glyph::AccountMenu:
            if (hover) {
                // The insets turn the 20 by 26 area into an 18 by 18 square behind the triangle.
                FillRounded(p, r.adjusted(1, 4, -1, -4), 3, QColor(255, 255, 255, 56));
            }
            DrawTriangleDown(p, r.center(), 4, 4.5, style::kWhite);
            break;
        case Glyph::QuickRegister:
            PaintQuickRegister(p, r, pair.text, hover);
            break;
    }
}

}  // namespace

void AddButtonPairs(SkinSet& skin) {
    for (const ButtonPair& pair : kPairs) {
        for (const bool hover : {false, true}) {
            // Each state starts from a fresh crop; painting hover over the normal picture would
            // leave the first drawing visible under the translucent fills.
            QImage image = skin.Crop(pair.backdrop, pair.place);
            {
                // The inner block ends the painter before the image is handed to the skin, so that
                // painting is complete and the image is no longer in use.
                QPainter painter(&image);
                PaintGlyph(painter, pair, QRectF(QPointF(0, 0), pair.place.size()), hover);
            }
            const QString state = hover ? "-划过状态.jpg" : "-正常状态.jpg";
            skin.Add("Pic/" + pair.name + state, image);
        }
    }
}

}  // namespace skingen
