// The skinned combo box, the account combo and the skinned edits, painted offscreen.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "Pixels.h"
#include "QtSuites.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CSkinComboBoxList.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/skin/ComboLogic.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinMessages.h"

namespace {

// Cell order as the tests below expect it: 0 normal, 1 list open, 3 hovered, 4 disabled. Cell 2 is
// not checked.
const QColor kCells[] = {Qt::red, Qt::green, Qt::gray, Qt::blue, Qt::yellow};

// A drop-button picture of five flat cells, 22x24 each, in the given folder's res/.
void WriteCellPicture(const QString& folder) {
    QImage picture(110, 24, QImage::Format_RGB32);
    for (int x = 0; x < 110; ++x) {
        for (int y = 0; y < 24; ++y) {
            // Five cells of 22 columns make the 110; column 65, for example, gives 65 / 22 = 2,
            // the grey cell.
            picture.setPixel(x, y, kCells[x / 22].rgb());
        }
    }
    // QImage::save does not create folders, so res/ has to exist first.
    QDir(folder).mkpath("res");
    QVERIFY(picture.save(skin::ResourceFile(folder, skin::ResourceKind::Png, 1004)));
}

}  // namespace

// Each test gets a new window, but the folder and the message sink last for the whole run.
class ComboTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;
    // Shared by all tests, so a picture file written by one is still there for the next. Tests
    // that must run without a picture create an empty folder of their own.
    QTemporaryDir folder_;
    // Texts caught by the sink set in initTestCase; init clears them, so a test sees only its own.
    QStringList messages_;

    // The window owns the combo, which therefore lives until cleanup. The window is already
    // visible by then, and a child added later stays hidden until it is shown itself.
    CAccountsCtrl* MakeCombo(const QString& module) {
        auto* combo = new CAccountsCtrl(window_.get(), module);
        combo->setGeometry(10, 10, 200, 24);
        combo->show();
        return combo;
    }

    // The button takes the rightmost 22 pixels, so 10 in from the right edge is well inside it:
    // (190, 12) for a 200x24 combo.
    QPoint ButtonPoint(CSkinComboBox* combo) { return {combo->width() - 10, combo->height() / 2}; }

private slots:
    void initTestCase() {
        // Installed once, before the first combo is made, because a combo may report a bad picture
        // as soon as it is created.
        skin::SetMessageSink([this](QWidget*, const QString& text) { messages_ << text; });
    }

    void init() {
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 200);
        window_->show();
        messages_.clear();
    }

    void cleanup() { window_.reset(); }

    // A missing picture file is not an error: the button area keeps its 22 pixels and no message
    // appears. Only a file that exists but cannot be decoded is reported, as
    // undecodablePictureIsReported shows.
    void withoutPictureKeepsTheButtonAreaSilently() {
        QTemporaryDir empty;
        CAccountsCtrl* combo = MakeCombo(empty.path());
        QVERIFY(!combo->HasButtonPicture());
        QCOMPARE(combo->ButtonWidth(), 22);
        QCOMPARE(combo->height(), 24);
        QVERIFY(messages_.isEmpty());
        QCOMPARE(combo->Edit()->geometry(),
                 skin::EditRect(combo->size(), 22, combo->Edit()->fontMetrics().height()));
    }

    // Typing stops at 31 characters; names the program sets keep their whole length.
    void nameLimitAppliesToTypingOnly() {
        CAccountsCtrl* combo = MakeCombo(folder_.path());
        // 40 characters, well over the typing limit of 31, so any cut would show.
        const QString saved = QString(40, QChar(u'名'));
        combo->Edit()->setText(saved);
        QCOMPARE(combo->Edit()->text(), saved);
        combo->addItem(saved);
        // Emptied so that the name has to come back through the list selection, which must not cut
        // it either.
        combo->Edit()->clear();
        combo->setCurrentIndex(0);
        QCOMPARE(combo->currentText(), saved);

        combo->Edit()->clear();
        QTest::keyClicks(combo->Edit(), QString(35, QChar('a')));
        QCOMPARE(combo->Edit()->text(), QString(31, QChar('a')));
        combo->Edit()->clear();
        const QString wide = QString::fromUtf8("\U0001F600");  // one character, two UTF-16 units
        for (int i = 0; i < 35; ++i) {
            // No key code stands for this character, so it is sent as the text of an unknown key.
            QTest::sendKeyEvent(QTest::Click, combo->Edit(), Qt::Key_unknown, wide, Qt::NoModifier);
        }
        // The limit counts characters, not UTF-16 units: 31 of these take 62 units, while a limit
        // of 31 units would stop after 15.
        QCOMPARE(combo->Edit()->text(), wide.repeated(31));
    }

    void undecodablePictureIsReported() {
        QDir(folder_.path()).mkpath("res");
        QFile broken(skin::ResourceFile(folder_.path(), skin::ResourceKind::Png, 1004));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a png");
        // Closed before the combo is created, so that the bytes are on disk when it reads the
        // file.
        broken.close();
        CAccountsCtrl* combo = MakeCombo(folder_.path());
        QVERIFY(!combo->HasButtonPicture());
        // Compares the whole list, so a second report of the same picture would fail too.
        QCOMPARE(messages_, QStringList{"没加载成功"});
    }

    void buttonCellFollowsTheState() {
        // Replaces the broken file that the previous test may have left under the same name.
        WriteCellPicture(folder_.path());
        CAccountsCtrl* combo = MakeCombo(folder_.path());
        QVERIFY(combo->HasButtonPicture());
        const QPoint probe = ButtonPoint(combo);
        QCOMPARE(Rgb(combo->grab().toImage(), probe), Rgb(kCells[0]));

        QMouseEvent move(QEvent::MouseMove, QPointF(probe), combo->mapToGlobal(QPointF(probe)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(combo, &move);
        QVERIFY(combo->IsHovered());
        QCOMPARE(Rgb(combo->grab().toImage(), probe), Rgb(kCells[3]));

        // The pointer was last seen over the button, so this also shows that disabled takes
        // precedence over hovered.
        combo->setEnabled(false);
        QCOMPARE(Rgb(combo->grab().toImage(), probe), Rgb(kCells[4]));
        // Disabled: red field, red frame.
        QCOMPARE(Rgb(combo->grab().toImage(), {3, 3}), Rgb(QColor(255, 0, 0)));
        QCOMPARE(Rgb(combo->grab().toImage(), {0, 12}), Rgb(QColor(250, 0, 0)));
    }

    void clicksOnTheButtonOpenAndCloseTheList() {
        WriteCellPicture(folder_.path());
        CAccountsCtrl* combo = MakeCombo(folder_.path());
        combo->AddString("alice");
        QTest::mouseClick(combo, Qt::LeftButton, {}, {20, 12});  // on the field: no list
        QVERIFY(!combo->IsDropped());
        QTest::mouseClick(combo, Qt::LeftButton, {}, ButtonPoint(combo));
        QVERIFY(combo->IsDropped());
        // An open list shows cell 1 while it is down.
        QCOMPARE(Rgb(combo->grab().toImage(), ButtonPoint(combo)), Rgb(kCells[1]));
        QTest::mouseClick(combo, Qt::LeftButton, {}, ButtonPoint(combo));
        QVERIFY(!combo->IsDropped());
        // Back to the normal cell and not the hovered one: the clicks alone do not start a hover.
        QCOMPARE(Rgb(combo->grab().toImage(), ButtonPoint(combo)), Rgb(kCells[0]));
    }

    // Calls the tick handler directly with a pointer position, so the test neither waits for the
    // timer nor depends on the real pointer.
    void hoverEndsAtTheNextTick() {
        QTemporaryDir empty;
        CAccountsCtrl* combo = MakeCombo(empty.path());
        QMouseEvent move(QEvent::MouseMove, QPointF(ButtonPoint(combo)),
                         combo->mapToGlobal(QPointF(ButtonPoint(combo))), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(combo, &move);
        QVERIFY(combo->IsHovered());
        QVERIFY(combo->IsHoverTimerActive());
        combo->OnHoverTimer(ButtonPoint(combo));
        QVERIFY(combo->IsHovered());
        combo->OnHoverTimer({-50, -50});  // left within the tick
        QVERIFY(!combo->IsHovered());
        // The first tick outside ends the hover; the timer is required to be stopped only after
        // this second one.
        combo->OnHoverTimer({-50, -50});
        QVERIFY(!combo->IsHoverTimerActive());
    }

    void frameOptionOffGivesAWhiteFrame() {
        QTemporaryDir empty;
        CAccountsCtrl* combo = MakeCombo(empty.path());
        QCOMPARE(Rgb(combo->grab().toImage(), {0, 12}), Rgb(QColor(92, 100, 105)));
        combo->SetHighlightFrame(true);
        QCOMPARE(Rgb(combo->grab().toImage(), {0, 12}), Rgb(QColor(255, 255, 0)));
        // The highlight is still on here, so white shows that the frame option overrides it.
        // Disabling does not bring in the red frame either.
        combo->SetFrameOption(false);
        QCOMPARE(Rgb(combo->grab().toImage(), {0, 12}), Rgb(Qt::white));
        combo->setEnabled(false);
        QCOMPARE(Rgb(combo->grab().toImage(), {0, 12}), Rgb(Qt::white));
    }

    void sortedListAndNoInsertOnEnter() {
        QTemporaryDir empty;
        CAccountsCtrl* combo = MakeCombo(empty.path());
        // Set before the names are added; "alice" comes last and still has to land in second
        // place.
        combo->SetSorted(true);
        for (const char* name : {"mike", "Alice", "bob", "alice"}) {
            combo->AddString(name);
        }
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        QCOMPARE(items, (QStringList{"Alice", "alice", "bob", "mike"}));
        combo->Edit()->setText("zed");
        // An editable QComboBox by default adds the typed text to its list on Return, so the count
        // must stay at 4.
        QTest::keyClick(combo->Edit(), Qt::Key_Return);
        QCOMPARE(combo->count(), 4);
    }

    void listFrameInTheFrameColour() {
        CSkinComboBoxList list;
        list.resize(80, 60);
        list.show();
        const QImage shown = list.grab().toImage();
        QCOMPARE(Rgb(shown, {0, 30}), Rgb(QColor(92, 100, 105)));
        // The bottom right pixel of the 80x60 list, to show that the frame reaches the far edges
        // as well as the left one.
        QCOMPARE(Rgb(shown, {79, 59}), Rgb(QColor(92, 100, 105)));
    }

    // The skinned edit frames itself in the paint default, white; the plain one keeps its
    // own look to the edge.
    void editFrames() {
        CSkinEdit edit(window_.get());
        CSkinEditEx plain(window_.get());
        // Both edits get a blue base, so any pixel that is not blue was painted as a frame.
        for (QLineEdit* e : std::initializer_list<QLineEdit*>{&edit, &plain}) {
            QPalette palette = e->palette();
            palette.setColor(QPalette::Base, Qt::blue);
            e->setPalette(palette);
            e->setGeometry(0, 0, 80, 24);
            e->show();
        }
        QCOMPARE(Rgb(edit.grab().toImage(), {0, 12}), Rgb(Qt::white));
        // The white frame covers columns 0 and 1, and by column 3 the field's own blue shows.
        QCOMPARE(Rgb(edit.grab().toImage(), {1, 12}), Rgb(Qt::white));
        QCOMPARE(Rgb(edit.grab().toImage(), {3, 12}), Rgb(Qt::blue));
        QCOMPARE(Rgb(plain.grab().toImage(), {0, 12}), Rgb(Qt::blue));
        edit.SetClientEdge(true);
        // Turning the client edge on leaves both frame lines in the default white.
        QCOMPARE(edit.FrameLineColours(), std::make_pair(QColor(Qt::white), QColor(Qt::white)));
    }
};

ORVIX_QTEST(ComboTest)
#include "ComboTest.moc"
