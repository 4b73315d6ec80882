// Level glyph and digits, the experience bar, the default avatar and the registration marks.
#include "Painting.h"
#include "SkinStyle.h"
#include "Tables.h"

namespace skingen {
namespace {

// Digit pictures by the file number the profile display asks for.
struct Digit {
    // UTF-8 file name without folder or extension, decoded with fromUtf8 when the path is built.
    const char* file;
    const char* glyph;
};
// File numbers don't follow the digits: 0 is 14, 1 to 5 are 02 to 06, and 6 to 9 are 10 to 13.
// Number 01 is the level glyph, added separately.
const Digit kDigits[] = {
    {"数字_14", "0"}, {"数字_02", "1"}, {"数字_03", "2"}, {"数字_04", "3"}, {"数字_05", "4"},
    {"数字_06", "5"}, {"数字_10", "6"}, {"数字_11", "7"}, {"数字_12", "8"}, {"数字_13", "9"},
};

// Places in bklogin.png in logical pixels. The glyph ends at x = 116, where the digit begins. The
// drawing functions below repeat these sizes in their own rectangles, so change both together.
const QRect kGlyphPlace{102, 59, 14, 9};
const QRect kDigitPlace{116, 59, 7, 9};
const QRect kBarPlace{135, 59, 113, 10};
const QSize kFillSize{98, 8};

QImage LevelGlyph(const SkinSet& skin) {
    // Nothing is filled in here, so the crop supplies the pixels behind the letters.
    QImage image = skin.Crop("bklogin.png", kGlyphPlace);
    QPainter p(&image);
    DrawTinyText(p, QRectF(0, 0, 14, 9), "LV", 10, style::kWhite);
    return image;
}

QImage DigitPicture(const SkinSet& skin, const char* glyph) {
    QImage image = skin.Crop("bklogin.png", kDigitPlace);
    QPainter p(&image);
    DrawTinyText(p, QRectF(0, 0, 7, 9), glyph, 11, style::kWhite);
    return image;
}

QImage BarTrack(const SkinSet& skin) {
    QImage image = skin.Crop("bklogin.png", kBarPlace);
    QPainter p(&image);
    FillRounded(p, QRectF(0, 0, 113, 10), 5, QColor(10, 104, 162), QColor(255, 255, 255, 70));
    return image;
}

// Even along its length, so any part the display shows looks the same.
QImage BarFill() {
    QImage image = Canvas(kFillSize, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, kFillSize.height());
    gradient.setColorAt(0, QColor(255, 226, 120));
    gradient.setColorAt(0.5, style::kGold);
    gradient.setColorAt(1, style::kOrange);
    // The image's rect counts device pixels, so at ratio 2 it is larger than the canvas and the
    // excess is cut off. The gradient uses the logical height and still spans the bar exactly.
    p.fillRect(image.rect(), gradient);
    return image;
}

QImage DefaultFace() {
    // Needs no fill, as the face paints its whole 70 x 70 square.
    QImage image = Canvas({70, 70}, QImage::Format_RGB32);
    QPainter p(&image);
    DrawDefaultFace(p, {0, 0});
    return image;
}

QImage Mark(bool correct) {
    QImage image = Canvas({14, 14}, QImage::Format_RGB32);
    // The format has no transparency, so the corners around the disc must be given a colour.
    image.fill(style::kWhite);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(correct ? style::kGreen : style::kRed);
    p.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    if (correct) {
        p.setPen(QPen(style::kWhite, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const QPointF tick[] = {{3.8, 7.2}, {6.0, 9.4}, {10.2, 4.8}};
        p.drawPolyline(tick, 3);
    } else {
        DrawCross(p, QPointF(7, 7), 2.7, style::kWhite, 1.6);
    }
    return image;
}

}  // namespace

void AddProfilePictures(SkinSet& skin) {
    skin.Add("Pic/level/数字_01.jpg", LevelGlyph(skin));
    for (const Digit& digit : kDigits) {
        skin.Add(QStringLiteral("Pic/level/%1.jpg").arg(QString::fromUtf8(digit.file)),
                 DigitPicture(skin, digit.glyph));
    }
    skin.Add("Pic/level/经验条背景.jpg", BarTrack(skin));
    skin.Add("Pic/level/经验条.jpg", BarFill());
    skin.Add("Pic/defaultFacelogo.jpg", DefaultFace());
    skin.Add("Pic/注册窗口判断状态-正确.jpg", Mark(true));
    skin.Add("Pic/注册窗口判断状态-错误.jpg", Mark(false));
}

}  // namespace skingen
