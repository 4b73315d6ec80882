// The combo's drop button on a screen of two device pixels per logical pixel (run with
// QT_SCALE_FACTOR=2): the double-size cells are painted, the layout keeps its logical size.
#include <QTemporaryDir>
#include <QtTest>

#include "Pixels.h"
#include "QtSuites.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/SkinFiles.h"

namespace {

// Five flat cells of cellWidth x height in the given colours.
QImage CellPicture(int cellWidth, int height, const std::array<QColor, 5>& colours) {
    QImage picture(cellWidth * 5, height, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < height; ++y) {
            picture.setPixel(x, y, colours[x / cellWidth].rgb());
        }
    }
    return picture;
}

}  // namespace

class ComboDenseTest : public QObject {
    Q_OBJECT

private slots:
    void drawsTheDoubleSizeCellsAtTheLogicalSize() {
        if (qApp->devicePixelRatio() < 2) {
            QSKIP("needs QT_SCALE_FACTOR=2");
        }
        QTemporaryDir folder;
        QDir(folder.path()).mkpath("res");
        const QString file = skin::ResourceFile(folder.path(), skin::ResourceKind::Png, 1004);
        const std::array<QColor, 5> plain = {Qt::red, Qt::green, Qt::gray, Qt::blue, Qt::yellow};
        const std::array<QColor, 5> dense = {Qt::darkRed, Qt::darkGreen, Qt::darkGray, Qt::darkBlue,
                                             Qt::darkYellow};
        QVERIFY(CellPicture(22, 24, plain).save(file));
        QVERIFY(CellPicture(44, 48, dense).save(skin::DoubleSizeFile(file)));

        QWidget window;
        window.resize(300, 200);
        auto* combo = new CAccountsCtrl(&window, folder.path());
        combo->setGeometry(10, 10, 200, 24);
        window.show();
        QCOMPARE(combo->ButtonWidth(), 22);
        QCOMPARE(combo->height(), 24);

        // The button's first and last device pixel columns, in the middle row.
        const QPoint first(2 * (combo->width() - 22) + 1, 24);
        const QPoint last(2 * combo->width() - 3, 24);
        QImage shown = combo->grab().toImage();
        QCOMPARE(Rgb(shown, first), Rgb(dense[0]));
        QCOMPARE(Rgb(shown, last), Rgb(dense[0]));

        const QPointF probe(combo->width() - 10, 12);
        QMouseEvent move(QEvent::MouseMove, probe, combo->mapToGlobal(probe), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(combo, &move);
        shown = combo->grab().toImage();
        QCOMPARE(Rgb(shown, first), Rgb(dense[3]));
        QCOMPARE(Rgb(shown, last), Rgb(dense[3]));
    }
};

ORVIX_QTEST(ComboDenseTest)
#include "ComboDenseTest.moc"
