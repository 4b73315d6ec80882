// The on-screen keyboard on a screen of two device pixels per logical pixel (run with
// QT_SCALE_FACTOR=2): the double-size strips are painted, the layout keeps its logical size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include "FakeKeys.h"
#include "ui/account/CPasswordKeyboard.h"
#include "ui/skin/SkinFiles.h"

namespace {

// A strip of three flat cells (normal, hover, pressed).
QImage Strip(QSize cell, const std::array<QColor, 3>& colours) {
    QImage strip(cell.width() * 3, cell.height(), QImage::Format_RGB32);
    for (int x = 0; x < strip.width(); ++x) {
        for (int y = 0; y < strip.height(); ++y) {
            strip.setPixel(x, y, colours[x / cell.width()].rgb());
        }
    }
    return strip;
}

TEST(KeyboardDense, DrawsTheDoubleSizeStripsAtTheLogicalSize) {
    if (qApp->devicePixelRatio() < 2) {
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("res"));
    const QString keyFile = skin::ResourceFile(folder.path(), skin::ResourceKind::Bitmap, 178);
    const QSize cell(25, 24);
    ASSERT_TRUE(Strip(cell, {Qt::red, Qt::green, Qt::blue}).save(keyFile));
    ASSERT_TRUE(Strip(cell * 2, {Qt::darkRed, Qt::darkGreen, Qt::darkBlue})
                    .save(skin::DoubleSizeFile(keyFile)));

    QLineEdit field;
    FakeKeys keys;
    CPasswordKeyboard keyboard(&field, &field, &keys, folder.path());
    keyboard.show();
    EXPECT_EQ(keyboard.Model().Layout().Metrics().key, cell);
    EXPECT_EQ(keyboard.size(), QSize(392, 123)) << "logical pixels, as on a plain screen";

    // The first key's corners, in device pixels, away from its letters.
    const QRect key = keyboard.Model().Layout().CharacterKey(0, 0);
    const QImage shown = keyboard.grab().toImage();
    for (const QPoint corner : {key.topLeft(), key.bottomRight()}) {
        const QPoint device = keyboard.ToWidget(corner) * 2;
        EXPECT_EQ(shown.pixel(device) & RGB_MASK, QColor(Qt::darkRed).rgb() & RGB_MASK)
            << device.x();
    }
}

}  // namespace
