// The picture button and the image button, driven and painted offscreen.
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include "Pixels.h"
#include "QtSuites.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CImageButton.h"
#include "ui/skin/ColorKey.h"

namespace {

const QColor kKey(244, 244, 244);
// Differs from the key colour and from the red and blue pictures, so a sampled pixel tells which
// layer it came from.
const QColor kFace(0, 128, 0);

// Left half in the key colour, right half in the given colour.
QImage HalfKeyed(QColor colour) {
    // RGB32 carries no alpha, so transparency can come only from matching the key colour.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(kKey);
    for (int y = 0; y < 10; ++y) {
        for (int x = 5; x < 10; ++x) {
            image.setPixel(x, y, colour.rgb());
        }
    }
    return image;
}

// Delivers the move synchronously, without the real pointer. The position is in the widget's own
// coordinates, and the buttons argument gives the buttons held during the move.
void MoveInto(QWidget* widget, QPoint at, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

}  // namespace

// Qt Test calls init before and cleanup after each test slot, so every test starts with a new
// window and a button without pictures.
class ButtonTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;
    // Owned by window_ as its child; it dangles after cleanup until init assigns the next one.
    CButtonST* button_ = nullptr;

private slots:
    void init() {
        window_ = std::make_unique<QWidget>();
        window_->resize(100, 60);
        button_ = new CButtonST(window_.get());
        button_->setGeometry(10, 10, 20, 20);
        QPalette palette = button_->palette();
        palette.setColor(QPalette::Button, kFace);
        button_->setPalette(palette);
        window_->show();
        window_->activateWindow();
        // Deactivation ends a hover, so the window has to be active before a test moves the
        // pointer in. If this fails, Qt Test skips the test slot.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void cleanup() { window_.reset(); }

    void normalPictureUntilHoveredOrPressed() {
        // The hover picture comes first and the normal one second; 0 means success.
        QCOMPARE(button_->SetPictures(HalfKeyed(Qt::red), kKey, HalfKeyed(Qt::blue), kKey), 0);
        QCOMPARE(Rgb(button_->CurrentImage(), 7, 5), Rgb(Qt::blue));
        MoveInto(button_, {5, 5});
        QVERIFY(button_->IsHovered());
        QCOMPARE(Rgb(button_->CurrentImage(), 7, 5), Rgb(Qt::red));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button_, &leave);
        QVERIFY(!button_->IsHovered());
        // The pointer has already left, so red here is due to the pressed state alone.
        button_->setDown(true);
        QCOMPARE(Rgb(button_->CurrentImage(), 7, 5), Rgb(Qt::red));
    }

    // The key colour shows what lies behind: the button face.
    void keyColourShowsTheFace() {
        QCOMPARE(button_->SetPictures(HalfKeyed(Qt::red), kKey, HalfKeyed(Qt::blue), kKey), 0);
        const QImage shown = button_->grab().toImage();
        // The 10x10 picture is centred in the 20x20 button: x 5..14, y 5..14.
        QCOMPARE(Rgb(shown, 7, 9), Rgb(kFace));
        // With a margin of (20 - 10) / 2 = 5, x 12 is picture column 7, in the blue half, while x
        // 7 above is column 2, in the key half.
        QCOMPARE(Rgb(shown, 12, 9), Rgb(Qt::blue));
        QCOMPARE(Rgb(shown, 1, 1), Rgb(kFace));
    }

    void failedPicturesLeaveNone() {
        // A valid picture is loaded first, so the null image checked below proves that the failed
        // call cleared it.
        QCOMPARE(button_->SetPictures(HalfKeyed(Qt::red), kKey), 0);
        // One unusable picture fails the whole call, even though the other is valid.
        QCOMPARE(button_->SetPictures(QImage(), kKey, HalfKeyed(Qt::blue), kKey), 1);
        QVERIFY(button_->CurrentImage().isNull());
        QCOMPARE(button_->SetIcons(QImage()), 1);
        QVERIFY(button_->CurrentImage().isNull());
    }

    void disabledPictureGreysOnlyWhenAsked() {
        button_->SetPictures(HalfKeyed(Qt::red), kKey, HalfKeyed(Qt::blue), kKey);
        button_->setEnabled(false);
        button_->SetGreyWhenDisabled(false);
        QCOMPARE(Rgb(button_->grab().toImage(), 12, 9), Rgb(Qt::blue));
        button_->SetGreyWhenDisabled(true);
        const QRgb grey = Rgb(button_->grab().toImage(), 12, 9);
        // Equal channels are enough to show grey; the exact level is left open.
        QCOMPARE(qRed(grey), qGreen(grey));
        QCOMPARE(qGreen(grey), qBlue(grey));
    }

    void edgeOnlyWhenAsked() {
        button_->SetPictures(HalfKeyed(Qt::red), kKey);
        MoveInto(button_, {5, 5});
        QVERIFY(button_->IsHovered());
        const QRgb light = Rgb(button_->palette().color(QPalette::Light));
        // Row 0 lies above the picture, which covers rows 5 to 14, so this pixel shows either the
        // edge or the face.
        QCOMPARE(Rgb(button_->grab().toImage(), 3, 0), light);
        button_->SetDrawEdgeOnHover(false);
        QCOMPARE(Rgb(button_->grab().toImage(), 3, 0), Rgb(kFace));
        // Pressing must not bring the edge back once it is turned off.
        button_->setDown(true);
        QCOMPARE(Rgb(button_->grab().toImage(), 3, 0), Rgb(kFace));
    }

    void greyNormalIconFromTheHoverIcon() {
        QImage icon(4, 4, QImage::Format_ARGB32);
        icon.fill(qRgba(200, 100, 50, 255));
        icon.setPixel(0, 0, qRgba(0, 0, 0, 255));
        // The given icon serves for hovering, and the normal one is derived from it.
        QCOMPARE(button_->SetIcons(icon, CButtonST::GreyFromHover{}), 0);
        const QImage normal = button_->CurrentImage();
        // Taken from the skin's own conversion, so the test does not fix the channel weights.
        // Black must stay black, and alpha must stay 255.
        const int level = skin::GreyLevel(qRgb(200, 100, 50));
        QCOMPARE(normal.pixel(1, 1), qRgba(level, level, level, 255));
        QCOMPARE(normal.pixel(0, 0), qRgba(0, 0, 0, 255));
        MoveInto(button_, {5, 5});
        QCOMPARE(button_->CurrentImage().pixel(1, 1), qRgba(200, 100, 50, 255));
    }

    // A pointer that arrives with the button held does not hover; leaving, deactivation and
    // being disabled end the hover.
    void hoverTracking() {
        MoveInto(button_, {5, 5}, Qt::LeftButton);
        QVERIFY(!button_->IsHovered());
        MoveInto(button_, {5, 5});
        QVERIFY(button_->IsHovered());
        // x 50 is outside the 20-pixel button, yet the event still goes to it, as it would during
        // a drag.
        MoveInto(button_, {50, 5}, Qt::LeftButton);  // dragged out
        QVERIFY(!button_->IsHovered());
        // Hovers again first, otherwise the check after disabling would pass without testing
        // anything.
        MoveInto(button_, {5, 5});
        button_->setEnabled(false);
        QVERIFY(!button_->IsHovered());
    }

    void doubleClickGivesTwoClicks() {
        CImageButton image(window_.get());
        image.setGeometry(40, 10, 20, 20);
        image.show();
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{button_, &image}) {
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            const QPointF at(5, 5);
            QTest::mouseClick(button, Qt::LeftButton, {}, at.toPoint());
            // The second press of a quick pair arrives as a double-click event, not as a press. It
            // has to press the button as well, so that the release after it makes the second
            // click.
            QMouseEvent second(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(button, &second);
            QTest::mouseRelease(button, Qt::LeftButton, {}, at.toPoint());
            QCOMPARE(clicks.count(), 2);
        }
    }

    void imageButtonPaintsNothingWithoutPicture() {
        QPalette palette = window_->palette();
        palette.setColor(QPalette::Window, Qt::magenta);
        window_->setPalette(palette);
        CImageButton image(window_.get());
        image.setGeometry(40, 10, 20, 20);
        image.show();
        image.SetPicture(QString());  // an empty path loads nothing
        image.OnMouseHover();
        // Grabs the window's area instead of the button alone, so the magenta background shows
        // wherever the button paints nothing.
        const QImage shown = window_->grab(image.geometry()).toImage();
        QCOMPARE(Rgb(shown, 10, 10), Rgb(Qt::magenta));
    }

    void imageButtonCellsFollowTheState() {
        CImageButton image(window_.get());
        image.setGeometry(40, 10, 4, 4);
        QImage strip(12, 4, QImage::Format_RGB32);
        const QColor cells[] = {Qt::red, Qt::green, Qt::blue};
        for (int x = 0; x < 12; ++x) {
            for (int y = 0; y < 4; ++y) {
                // Three cells of 4 pixels: x 0 to 3 is red for normal, 4 to 7 green for hover, 8
                // to 11 blue for pressed.
                strip.setPixel(x, y, cells[x / 4].rgb());
            }
        }
        image.SetPicture(strip);
        image.show();
        QCOMPARE(Rgb(image.grab().toImage(), 1, 1), Rgb(Qt::red));
        image.OnMouseHover();
        QCOMPARE(Rgb(image.grab().toImage(), 1, 1), Rgb(Qt::green));
        QTest::mousePress(&image, Qt::LeftButton, {}, {1, 1});
        QCOMPARE(Rgb(image.grab().toImage(), 1, 1), Rgb(Qt::blue));
        // The mouse button was never released, so leaving has to clear the pressed state as well
        // as the hover.
        image.OnMouseLeave();
        QVERIFY(!image.IsPressed() && !image.IsTracking() && !image.IsHovered());
        QCOMPARE(Rgb(image.grab().toImage(), 1, 1), Rgb(Qt::red));
    }

    void toolTipOnlyWithText() {
        CImageButton image(window_.get());
        image.setGeometry(40, 10, 20, 20);
        image.show();
        image.OnMouseHover();
        QVERIFY(!image.HasToolTip());
        QVERIFY(!QToolTip::isVisible());
        // Ends the first hover, so that the next one starts anew with the text already set.
        image.OnMouseLeave();
        image.SetToolTipText("键盘");
        image.OnMouseHover();
        QVERIFY(image.HasToolTip());
        QCOMPARE(QToolTip::text(), QString("键盘"));
    }
};

ORVIX_QTEST(ButtonTest)
#include "ButtonTest.moc"
