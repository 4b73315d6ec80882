// The page, privilege and Flash popups in the real engine, with pages served by the reference
// portal and movies written by the tests.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <memory>

#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/web/RecordingActions.h"
#include "tests/web/TinySwf.h"
#include "ui/web/CDlgConfirm.h"
#include "ui/web/CDlgFlash.h"
#include "ui/web/CDlgPriv.h"
#include "ui/web/CExplorer.h"
#include "ui/web/CImpIDispatch.h"
#include "ui/web/CShockwaveflash.h"
#include "ui/web/PageErrorPanel.h"
#include "ui/web/PagePopups.h"

namespace {

constexpr int kLoadMs = 30000;
constexpr int kMovieMs = 90000;  // the player compiles its WebAssembly first

// The window's side of the bridge: popup calls reach the popups, the rest is recorded.
class PopupActions : public RecordingActions {
public:
    explicit PopupActions(PagePopups& popups) : popups_(popups) {}
    void ClosePagePopup() override { popups_.ClosePagePopup(); }
    void ShowPagePopup(const QString& url, const QString& extra, int w, int h,
                       bool modeless) override {
        popups_.ShowPagePopup(url, extra, w, h, modeless);
    }
    void PlayFlash(const QString& movie, const QString& query, int w, int h, int s) override {
        popups_.PlayFlash(movie, query, w, h, s);
    }

private:
    PagePopups& popups_;
};

QString Evaluate(QWebEngineView& view, const QString& script, int timeoutMs = 10000) {
    QString result;
    bool done = false;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        result = value.toString();
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, timeoutMs)) << script.toStdString();
    return result;
}

class PopupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        movies = new QTemporaryDir;
        for (const char* command : {"close", "Close"}) {
            QFile file(movies->filePath(QStringLiteral("%1.swf").arg(QLatin1String(command))));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(FsCommandMovie(command, "bye"));
        }
        // Three bands over the whole stage: pure white, white one step darker, red.
        QFile bands(movies->filePath(QStringLiteral("bands.swf")));
        ASSERT_TRUE(bands.open(QIODevice::WriteOnly));
        bands.write(
            tinyswf::Movie(tinyswf::Rectangle(1, 0, 0, 667, 2000, QColor(255, 255, 255)) +
                               tinyswf::Rectangle(2, 667, 0, 666, 2000, QColor(254, 255, 255)) +
                               tinyswf::Rectangle(3, 1333, 0, 667, 2000, Qt::red),
                           "drawn", ""));
        portal = new testsupport::PortalProcess("", {"--files", movies->path().toStdString()});
    }
    static void TearDownTestSuite() {
        delete portal;
        delete movies;
    }

    void SetUp() override {
        ASSERT_TRUE(portal->Running());
        dispatch.SetActions(&actions);
        window.resize(840, 718);
        window.show();
    }

    QString Origin() const { return QString::fromStdString(portal->Origin()); }

    // A portal page in the window's browser, loaded.
    CExplorer& Open(const QString& path) {
        QSignalSpy complete(&page, &CExplorer::DocumentComplete);
        page.Navigate(Origin() + path);
        EXPECT_TRUE(complete.wait(kLoadMs));
        page.resize(640, 480);
        return page;
    }

    QSize Screen() const { return window.screen()->availableGeometry().size(); }

    // Plays the movie through the portal's Flash page; runs `whileOpen` once the movie's first
    // command arrives (the popup is modal: the page's call is still running then).
    QString PlayThroughPage(const QString& movie, const QString& seconds, const QString& size,
                            const std::function<void(CDlgFlash&, const QString&)>& whileOpen) {
        QObject scope;
        QObject::connect(&popups, &PagePopups::FlashOpening, &scope, [&](CDlgFlash* dialog) {
            QObject::connect(dialog, &CDlgFlash::FSCommandReceived, dialog,
                             [dialog, whileOpen](const QString& command, const QString&) {
                                 whileOpen(*dialog, command);
                             });
        });
        Open(QStringLiteral("/pages/flash?movie=%1/downloads/%2&%3&seconds=%4")
                 .arg(Origin(), movie, size, seconds));
        return Evaluate(page,
                        QStringLiteral("playFlash(); document.getElementById('state').textContent"),
                        kMovieMs);
    }

    static QTemporaryDir* movies;
    static testsupport::PortalProcess* portal;
    testsupport::ScopedEnv apiBase{"ORVIX_API_BASE", portal->BaseUrl()};
    CImpIDispatch dispatch;
    QWidget window;
    CExplorer page{&dispatch, &window};
    PagePopups popups{&dispatch, &window};
    PopupActions actions{popups};
};

// An address on this machine that refuses connections: a port just given back.
QString RefusingAddress() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1/event").arg(server.serverPort());
}

// Keys as the window system delivers them: to the widget with the window's keyboard focus.
void PressEscape(QWidget& window) {
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
}

QTemporaryDir* PopupTest::movies = nullptr;
testsupport::PortalProcess* PopupTest::portal = nullptr;

TEST_F(PopupTest, ModelessPopupTakesItsSizeAndIsRenavigatedAndClosedByItsOwnPage) {
    Open("/pages/popup");
    CDlgConfirm& popup = *popups.PagePopup();
    QSignalSpy loaded(popup.Browser(), &CExplorer::DocumentComplete);
    const QString call = QStringLiteral(
        "window.external.tovix_alertBox('%1/pages/popup', 'x', "
        "400, 300, %2); 'back'");
    EXPECT_EQ(Evaluate(page, call.arg(Origin()).arg(1)), "back");
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.frameGeometry().size(), QSize(400, 300));
    EXPECT_EQ(popup.Browser()->geometry(), QRect(0, 0, 400, 300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 1; }, kLoadMs));

    // A second call, modal this time, goes to the open popup and returns at once.
    EXPECT_EQ(
        Evaluate(page, QStringLiteral("window.external.tovix_alertBox('%1/pages/popup?again', "
                                      "'', 500, 200, 0); 'again'")
                           .arg(Origin())),
        "again");
    EXPECT_EQ(popup.size(), QSize(500, 200));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 2; }, kLoadMs));
    EXPECT_EQ(popup.Browser()->url().query(), "again");

    // tovix_close from the popup's own page: the call returns, then the popup ends.
    EXPECT_EQ(Evaluate(*popup.Browser(), "closePopup(); 'closing'"), "closing");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible(); }, kLoadMs));

    // With nothing open, tovix_close does nothing.
    EXPECT_EQ(Evaluate(page, "window.external.tovix_close(); 'still here'"), "still here");
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopupTest, ModalPopupReturnsToThePageOnlyWhenClosed) {
    Open("/pages/popup");
    CDlgConfirm& popup = *popups.PagePopup();
    bool returned = false;
    bool openWhileWaiting = false;
    QObject scope;
    QObject::connect(popup.Browser(), &CExplorer::DocumentComplete, &scope, [&] {
        if (popup.isVisible()) {  // not the blank page it shows once closed
            openWhileWaiting = popup.isModal() && !returned;
            popup.Browser()->page()->runJavaScript("closePopup()");
        }
    });
    page.page()->runJavaScript(
        QStringLiteral("window.external.tovix_alertBox('%1/pages/popup', '', 400, 300, 0)")
            .arg(Origin()),
        [&](const QVariant&) { returned = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned; }, kLoadMs));
    EXPECT_TRUE(openWhileWaiting);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(PopupTest, OnlyWebAddressesOpenAndSizesStayOnTheScreen) {
    Open("/pages/popup");
    CDlgConfirm& popup = *popups.PagePopup();
    for (const QString& address :
         {QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/hostname"),
          QStringLiteral("data:text/html,<b>x</b>")}) {
        Evaluate(page, QStringLiteral("window.external.tovix_alertBox(%1, '', 400, 300, 1)")
                           .arg(QStringLiteral("'") + address + QStringLiteral("'")));
        EXPECT_FALSE(popup.isVisible()) << address.toStdString();
    }
    Evaluate(page, QStringLiteral("window.external.tovix_alertBox('%1/pages/popup', '', 100000, "
                                  "-7, 1)")
                       .arg(Origin()));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.size(), QSize(Screen().width(), 296));
    popups.ClosePagePopup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible(); }, kLoadMs));
}

TEST_F(PopupTest, PrivilegePageCarriesTheTokenOnlyWhenGiven) {
    CDlgPriv& dialog = *popups.PrivilegePage();
    QStringList seen;
    QObject scope;
    QObject::connect(dialog.Browser(), &CExplorer::DocumentComplete, &scope, [&] {
        seen << dialog.Browser()->url().toString();
        EXPECT_EQ(dialog.size(), QSize(600, 380));
        EXPECT_EQ(dialog.Browser()->geometry(), QRect(0, 0, 600, 380));
        dialog.close();
    });
    popups.ShowPrivilegePage(Origin() + "/pages/privile_help", "c0ffee", 600, 380);
    popups.ShowPrivilegePage(Origin() + "/pages/privilege?type=2", "", 600, 380);
    EXPECT_EQ(seen, (QStringList{Origin() + "/pages/privile_help?ssid=c0ffee",
                                 Origin() + "/pages/privilege?type=2"}));
}

TEST_F(PopupTest, FlashPopupWithoutSecondsStaysUntilTheMovieSaysClose) {
    QStringList commands;
    QString pageSees;
    QRect place;
    bool timer = true;
    const QString after = PlayThroughPage(
        "Close.swf", "0", "width=300&height=200", [&](CDlgFlash& dialog, const QString& command) {
            commands << command;
            if (command != "Close") {
                return;
            }
            place = dialog.geometry();
            timer = dialog.TimerRunning();
            // Still open; the movie's page has fscommand and nothing of the launcher.
            dialog.Player()->page()->runJavaScript(
                "typeof window.external.tovix_close + ' ' + typeof fscommand",
                [&, player = dialog.Player()](const QVariant& value) {
                    pageSees = value.toString();
                    player->page()->runJavaScript("fscommand('close', '')");
                });
        });
    EXPECT_EQ(after, "动画已结束");
    EXPECT_EQ(commands, (QStringList{"Close", "close"}));
    EXPECT_EQ(pageSees, "undefined function");
    EXPECT_FALSE(timer);
    const QRect frame = window.frameGeometry();
    EXPECT_EQ(place, QRect(frame.left() + (frame.width() - 300) / 2,
                           frame.top() + (frame.height() - 200) / 2, 300, 200));
}

// The ended popup's movie page is discarded before it goes (a page torn down while drawing in a
// see-through window kept the engine's compositor ticking afterwards).
TEST_F(PopupTest, FlashPopupEndsOnTheMoviesCloseCommandAndItsPageIsDiscarded) {
    QStringList commands;
    std::unique_ptr<QSignalSpy> states;
    EXPECT_EQ(PlayThroughPage("close.swf", "0", "width=300&height=200",
                              [&](CDlgFlash& dialog, const QString& command) {
                                  commands << command;
                                  states = std::make_unique<QSignalSpy>(
                                      dialog.Player()->page(),
                                      &QWebEnginePage::lifecycleStateChanged);
                              }),
              "动画已结束");
    EXPECT_EQ(commands, QStringList{"close"});
    ASSERT_TRUE(states);
    ASSERT_EQ(states->size(), 1);
    EXPECT_EQ(states->first().first().value<QWebEnginePage::LifecycleState>(),
              QWebEnginePage::LifecycleState::Discarded);
}

TEST_F(PopupTest, FlashPopupWithSecondsClosesByItself) {
    QSize size;
    QObject scope;
    QObject::connect(&popups, &PagePopups::FlashOpening, &scope, [&](CDlgFlash* dialog) {
        QTimer::singleShot(0, dialog, [&size, dialog] { size = dialog->size(); });
    });
    EXPECT_EQ(PlayThroughPage("Close.swf", "2", "width=99999&height=-3",
                              [](CDlgFlash&, const QString&) {}),
              "动画已结束");
    EXPECT_EQ(size, QSize(Screen().width(), std::min(670, Screen().height())));
}

// A page popup whose address fails shows the launcher's own page: what failed, the host, a
// retry. It makes way once a page loads.
TEST_F(PopupTest, AnAddressThatFailsShowsTheLaunchersErrorPageWithARetry) {
    CDlgConfirm& popup = *popups.PagePopup();
    PageErrorPanel& panel = *popup.ErrorPanel();
    QSignalSpy failed(popup.Browser(), &CExplorer::PageFailed);
    const QString refusing = RefusingAddress();
    popups.ShowPagePopup(refusing, "", 400, 300, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible(); }, kLoadMs));
    EXPECT_EQ(panel.geometry(), popup.Browser()->geometry());
    EXPECT_EQ(panel.Title(), "页面无法打开");
    EXPECT_EQ(panel.Detail(), "无法连接到 127.0.0.1，请检查网络后重试。");
    if (const QByteArray shots = qgetenv("ORVIX_TEST_SHOTS"); !shots.isEmpty()) {
        popup.grab().save(QString::fromLocal8Bit(shots) + "/popup-error.png");
    }

    // The retry loads the same address again: it fails again, the page stays.
    const int failures = failed.count();
    auto* retry = panel.findChild<QPushButton*>();
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_FALSE(retry->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() > failures; }, kLoadMs));
    EXPECT_EQ(failed.last().at(0).toUrl(), QUrl(refusing));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(retry->isEnabled());

    // The portal's answer of an error status names it.
    popups.ShowPagePopup(Origin() + "/pages/no-such-page", "", 400, 300, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible() && panel.Detail().contains("404"); },
                                kLoadMs));
    EXPECT_EQ(panel.Detail(), "127.0.0.1 返回了错误（404）。");

    QSignalSpy loaded(popup.Browser(), &CExplorer::DocumentComplete);
    popups.ShowPagePopup(Origin() + "/pages/popup", "", 400, 300, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() && loaded.last().at(0).toBool(); },
                                kLoadMs));
    EXPECT_FALSE(panel.isVisible());
    popups.ClosePagePopup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible(); }, kLoadMs));
}

// Escape closes every popup, whatever its page does with the key; a modal page popup's call
// returns as it does when the page closes the popup.
TEST_F(PopupTest, EscapeClosesEveryPopupAndItsCallReturns) {
    Open("/pages/popup");
    CDlgConfirm& popup = *popups.PagePopup();
    const QString keepEscape = QStringLiteral(
        "window.kept = 0; document.addEventListener('keydown', function (e) {"
        " if (e.key === 'Escape') { e.preventDefault(); e.stopPropagation(); window.kept += 1; }"
        " }, true); true");
    for (const int modeless : {0, 1}) {
        bool returned = false;
        bool open = false;
        bool rescued = false;
        QObject scope;
        // A popup that keeps Escape would hold the test for good: it is closed after a while.
        QTimer::singleShot(kLoadMs, &scope, [&] {
            rescued = popup.isVisible();
            popups.ClosePagePopup();
        });
        QObject::connect(popup.Browser(), &CExplorer::DocumentComplete, &scope, [&] {
            if (!popup.isVisible() || open) {
                return;  // the blank page it shows once closed
            }
            open = true;
            popup.Browser()->page()->runJavaScript(keepEscape, [&](const QVariant&) {
                popup.Browser()->setFocus();
                PressEscape(popup);
            });
        });
        page.page()->runJavaScript(
            QStringLiteral("window.external.tovix_alertBox('%1/pages/popup', '', 400, 300, %2)")
                .arg(Origin())
                .arg(modeless),
            [&](const QVariant&) { returned = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return open && !popup.isVisible(); }, kLoadMs))
            << modeless;
        EXPECT_FALSE(rescued) << modeless;
        EXPECT_TRUE(QTest::qWaitFor([&] { return returned; }, kLoadMs)) << modeless;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return popup.Browser()->url() == QUrl("about:blank"); }, kLoadMs))
            << modeless;
    }

    // The privilege page, its address failing: the launcher's page shows, Escape leaves it.
    CDlgPriv& privilege = *popups.PrivilegePage();
    QObject scope;
    bool rescued = false;
    QObject::connect(privilege.Browser(), &CExplorer::PageFailed, &scope, [&] {
        QTimer::singleShot(0, &privilege, [&] {
            EXPECT_TRUE(privilege.ErrorPanel()->isVisible());
            PressEscape(privilege);
        });
        QTimer::singleShot(kLoadMs, &privilege, [&] {
            rescued = privilege.isVisible();
            privilege.reject();
        });
    });
    popups.ShowPrivilegePage(RefusingAddress(), "", 600, 380);
    EXPECT_FALSE(rescued);

    // A Flash popup without a movie and without seconds would stay for good.
    bool flashOpen = false;
    QObject::connect(&popups, &PagePopups::FlashOpening, &scope, [&](CDlgFlash* dialog) {
        QTimer::singleShot(500, dialog, [&flashOpen, dialog] {
            flashOpen = dialog->isVisible();
            dialog->Player()->setFocus();
            PressEscape(*dialog);
        });
        QTimer::singleShot(kLoadMs, dialog, [&rescued, dialog] {
            rescued = true;
            dialog->reject();
        });
    });
    popups.PlayFlash("", "", 300, 200, 0);
    EXPECT_TRUE(flashOpen);
    EXPECT_FALSE(rescued);
}

// Where a compositor runs, pure white in the movie is see-through as its stage is; one step below
// white is not. Without one the movie shows as it always did.
TEST_F(PopupTest, FlashPopupKeysOutExactlyWhiteWhereTheDesktopComposites) {
    for (const bool seeThrough : {true, false}) {
        QImage shot;
        QObject scope;
        QObject::connect(&popups, &PagePopups::FlashOpening, &scope, [&](CDlgFlash* dialog) {
            dialog->whiteSeeThrough = seeThrough;
            auto* poll = new QTimer(dialog);
            QObject::connect(poll, &QTimer::timeout, dialog, [&shot, dialog] {
                // Drawn once the red band is there.
                const QImage image = dialog->grab().toImage();
                if (image.pixelColor(166, 100) == QColor(Qt::red)) {
                    shot = image;
                    dialog->reject();
                }
            });
            poll->start(200);
            QTimer::singleShot(kMovieMs, dialog, &QDialog::reject);
        });
        popups.PlayFlash(Origin() + "/downloads/bands.swf", "", 200, 200, 0);
        ASSERT_FALSE(shot.isNull()) << seeThrough;
        EXPECT_EQ(shot.pixelColor(33, 100).alpha(), seeThrough ? 0 : 255);
        if (!seeThrough) {
            EXPECT_EQ(shot.pixelColor(33, 100), QColor(255, 255, 255));
        }
        EXPECT_EQ(shot.pixelColor(100, 100), QColor(254, 255, 255)) << seeThrough;
    }
}

}  // namespace
