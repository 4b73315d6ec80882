// Labels and hyperlinks, painted offscreen.
#include <QSignalSpy>
#include <QtTest>

#include "Pixels.h"
#include "QtSuites.h"
#include "ui/skin/CHyperLink.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/LabelFormat.h"

namespace {

// Counts its paint events, so that a test can tell whether a setter painted before it returned.
// The base class still does the painting.
class CountingLabel : public CLabel {
public:
    using CLabel::CLabel;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        CLabel::paintEvent(event);
    }
};

// The rows that hold any pixel other than the background.
std::pair<int, int> InkRows(const QImage& image, QRgb background) {
    // Both stay -1 when no row holds ink.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Rgb has dropped the alpha byte, so the background must lose its own; qRgb sets alpha
            // to 255 and would otherwise never match.
            if (Rgb(image, x, y) != (background & RGB_MASK)) {
                first = first < 0 ? y : first;
                last = y;
                // One pixel is enough to mark the row.
                break;
            }
        }
    }
    return {first, last};
}

}  // namespace

class LabelTest : public QObject {
    Q_OBJECT

private slots:
    void backgroundDefaultsToTheButtonFace() {
        QWidget parent;
        CLabel label("abc", &parent);
        label.resize(40, 20);
        parent.show();
        const QColor face = label.palette().color(QPalette::Button);
        // Pixel (1, 1) stands for the background, near the corner of the label.
        QCOMPARE(Rgb(label.grab().toImage(), 1, 1), Rgb(face));
        label.SetBackground(QColor(29, 160, 227));
        QCOMPARE(Rgb(label.grab().toImage(), 1, 1), Rgb(QColor(29, 160, 227)));
    }

    // With the centre-image bit a one-line text sits in the middle; a text with a line break
    // starts at the top.
    void centreImageCentresOneLine() {
        QWidget parent;
        CLabel label(&parent);
        label.setGeometry(0, 0, 160, 80);
        label.SetBackground(Qt::white).SetTextColour(Qt::black);
        label.SetTextStyle(skin::kStyleCenter | skin::kStyleCenterImage);
        parent.show();

        label.setText("Orvix");
        const auto [top, bottom] = InkRows(label.grab().toImage(), qRgb(255, 255, 255));
        QVERIFY(top > 0);
        // The middle of an 80-pixel label is 40. The ink of the letters need not be centred in its
        // line, hence the 4 pixels of play.
        QVERIFY(qAbs((top + bottom) / 2 - 40) <= 4);

        label.setText("Orvix\r\nbox");
        const auto [top2, bottom2] = InkRows(label.grab().toImage(), qRgb(255, 255, 255));
        QVERIFY(top2 < 10);
        QVERIFY(bottom2 > top2 + 20);  // two lines, not one
    }

    void fontChangesRepaintAtOnce() {
        QWidget parent;
        CountingLabel label("积分：", &parent);
        label.resize(60, 20);
        parent.show();
        // Lets the first paints happen before the count is taken; a late one could pass for the
        // repaint that the setter owes.
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const int before = label.paints;
        label.SetPointSize(9);
        QCOMPARE(label.font().pointSize(), 9);
        // No event loop runs between the setter and this check, so a repaint that was only
        // scheduled would not be counted yet.
        QVERIFY(label.paints > before);
        const int after = label.paints;
        label.SetFace("Noto Sans CJK SC").SetBold(true);
        QCOMPARE(label.font().family(), QString("Noto Sans CJK SC"));
        QCOMPARE(label.font().weight(), QFont::Bold);
        // Two setters in the chain, and each must paint by itself.
        QVERIFY(label.paints >= after + 2);
    }

    void hyperlinkTakesItsAddressFromTheText() {
        QWidget parent;
        CHyperLink link("5秒快速注册，获得专属特权", &parent);
        link.setGeometry(10, 10, 300, 30);
        // Comes after the text and the geometry, since the address is taken from the one and the
        // fitting starts from the other.
        link.Attach();
        QCOMPARE(link.Address(), link.text());
        QCOMPARE(link.toolTip(), link.text());
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        // Fitted to its text, keeping the left and top edges.
        QCOMPARE(link.pos(), QPoint(10, 10));
        QVERIFY(link.width() < 300);
        // The fitted width must still hold the whole text.
        QVERIFY(link.width() >= QFontMetrics(link.font()).horizontalAdvance(link.text()));
    }

    void hyperlinkWithoutTextShowsItsAddress() {
        CHyperLink link;
        link.SetAddress("http://portal.orvix.example/");
        // Here the link has an address and no text, so Attach fills in the other way round.
        link.Attach();
        QCOMPARE(link.text(), QString("http://portal.orvix.example/"));
    }

    void hyperlinkHoverAndLeaveTest() {
        QWidget parent;
        CHyperLink link("注册", &parent);
        link.setGeometry(10, 10, 80, 20);
        link.Attach();
        parent.show();
        QCOMPARE(link.CurrentTextColour(), QColor(0, 0, 238));
        QVERIFY(!link.font().underline());

        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), link.mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move before it returns, so the hover state can be checked at
        // once, and the real pointer plays no part.
        QApplication::sendEvent(&link, &move);
        QVERIFY(link.IsHovered());
        QCOMPARE(link.CurrentTextColour(), QColor(255, 0, 0));
        QVERIFY(link.font().underline());
        QVERIFY(link.IsLeaveTimerActive());

        // The test calls the timer's handler itself instead of waiting for it. The point is in the
        // link's own coordinates: the link sits at (10, 10) in its parent, so (5, 5) is inside
        // only when counted from the link's corner, and (5, 40) is below it.
        link.OnLeaveTimer({5, 5});  // still inside
        QVERIFY(link.IsHovered());
        link.OnLeaveTimer({5, 40});
        QVERIFY(!link.IsHovered());
        // The timer runs only as long as the hover lasts.
        QVERIFY(!link.IsLeaveTimerActive());
        QVERIFY(!link.font().underline());
        QCOMPARE(link.CurrentTextColour(), QColor(0, 0, 238));
    }

    void hyperlinkClickIsHandedToTheOwner() {
        QWidget parent;
        CHyperLink link("注册", &parent);
        link.setGeometry(0, 0, 80, 20);
        link.Attach();
        parent.show();
        // The spy must be connected before the click, as it records only what is emitted from then
        // on.
        QSignalSpy clicks(&link, &CHyperLink::clicked);
        QTest::mouseClick(&link, Qt::LeftButton, {}, {3, 3});
        QCOMPARE(clicks.count(), 1);
    }
};

ORVIX_QTEST(LabelTest)
#include "LabelTest.moc"
