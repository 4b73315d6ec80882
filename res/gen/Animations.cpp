// The waiting animations, each drawn over the spot its window shows it on: twelve frames of a
// turning ring of dots, 80 ms apart.
#include <QFontMetrics>

#include "GifWriter.h"
#include "Painting.h"
#include "SkinStyle.h"
#include "Tables.h"

namespace skingen {
namespace {

constexpr int kSteps = 12;
constexpr int kDelay = 8;

enum class Motion { ButtonBusy, SpinnerOnly, BandBusy, PageLoading };

struct Animation {
    QString path;
    QString backdrop;
    QRect place;
    Motion motion;
    QString text = {};
};

const Animation kAnimations[] = {
    {"Pic/正在登陆.gif", "Login.png", {90, 240, 209, 34}, Motion::ButtonBusy, "正在登录…"},
    {"Pic/switch.gif", "register.png", {115, 280, 20, 28}, Motion::SpinnerOnly},
    {"Pic/正在切换帐号.gif", "bklogin.png", {100, 25, 200, 20}, Motion::BandBusy, "正在切换帐号…"},
    {"Pic/Loading.gif",
     "bklogin.png",
     {1, 119, 599, 597},
     Motion::PageLoading,
     "正在加载，请稍候…"},
};

// Spinner then text, centred together in the rectangle.
void SpinnerAndText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                    qreal radius, int step) {
    const qreal gap = 8;
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
    const qreal left = r.center().x() - (2 * radius + gap + textWidth) / 2;
    DrawSpinner(p, QPointF(left + radius, r.center().y()), radius, radius * 0.24, step,
                style::kWhite);
    DrawText(p, QRectF(left + 2 * radius + gap, r.top(), textWidth + 2, r.height()), text, font,
             style::kWhite, Qt::AlignLeft | Qt::AlignVCenter);
}

QPointF PageSpinnerCentre(const QSize& size) {
    return {size.width() / 2.0, size.height() * 0.45};
}

void PaintFrame(QPainter& p, const Animation& a, int step) {
    const QRectF r(QPointF(0, 0), a.place.size());
    switch (a.motion) {
        case Motion::ButtonBusy:
            DrawPrimaryButton(p, r.adjusted(0, 1, 0, 0), QString(), false);
            SpinnerAndText(p, r.adjusted(0, 1, 0, 0), a.text, style::Font(14, true), 7, step);
            break;
        case Motion::SpinnerOnly:
            DrawSpinner(p, r.center(), 6.5, 1.6, step, style::kWhite);
            break;
        case Motion::BandBusy:
            DrawSpinner(p, QPointF(10, 10), 5.5, 1.35, step, style::kWhite);
            DrawText(p, r.adjusted(22, 0, 0, 0), a.text, style::Font(12), style::kWhite,
                     Qt::AlignLeft | Qt::AlignVCenter);
            break;
        case Motion::PageLoading: {
            const QPointF centre = PageSpinnerCentre(a.place.size());
            DrawSpinner(p, centre, 15, 3, step, style::kBlue);
            DrawText(p, QRectF(0, centre.y() + 26, r.width(), 22), a.text, style::Font(13),
                     style::kTextMuted);
            break;
        }
    }
}

// The page animation is large: after a whole first frame only the ring changes, so later
// frames cover just that part. In logical pixels.
QRect ChangingPart(const Animation& a) {
    if (a.motion != Motion::PageLoading) {
        return QRect(QPoint(0, 0), a.place.size());
    }
    const QPointF centre = PageSpinnerCentre(a.place.size());
    return QRect(int(centre.x()) - 22, int(centre.y()) - 22, 45, 45);
}

// The frames are painted in logical pixels on a backdrop of the current ratio; the file holds
// device pixels.
QByteArray Encode(const SkinSet& skin, const Animation& a) {
    const int ratio = PixelRatio();
    std::vector<GifFrameSpec> frames;
    for (int step = 0; step < kSteps; ++step) {
        QImage frame = skin.Crop(a.backdrop, a.place);
        {
            QPainter painter(&frame);
            PaintFrame(painter, a, step);
        }
        const QRect logical = step == 0 ? QRect(QPoint(0, 0), a.place.size()) : ChangingPart(a);
        const QRect part(logical.topLeft() * ratio, logical.size() * ratio);
        frames.push_back({frame.copy(part), part.topLeft(), kDelay, 1});
    }
    return EncodeGif(a.place.size() * ratio, frames);
}

}  // namespace

void AddAnimations(SkinSet& skin) {
    for (const Animation& animation : kAnimations) {
        skin.AddFile(animation.path, Encode(skin, animation), PixelRatio());
    }
}

}  // namespace skingen
