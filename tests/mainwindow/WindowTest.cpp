// The main window against a reference portal, offscreen: what it shows, what its buttons and keys
// do, where its pages go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "api/CommonUtils.h"
#include "platform/Shell.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/skin/CLabel.h"
#include "ui/web/CExplorer.h"

using namespace mainlayout;

namespace {

class WindowTest : public testsupport::MainWindowFixture {
protected:
    static void SetUpTestSuite() { StartPortal({}); }
    std::string FirstScenario() const override { return kNoNotices; }

    void SetUp() override {
        MainWindowFixture::SetUp();
        platform::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }

    // The window answers the page's calls, as the launcher wires it.
    void Open() {
        MainWindowFixture::Open([this] { dispatch.SetActions(window.get()); });
    }

    bool WaitForPage() {
        auto* page = static_cast<CExplorer*>(window->Control(IDC_MAIN_PAGE));
        return QTest::qWaitFor([page] { return page->HasDocument(); }, 30000);
    }

    std::vector<std::string> opened;
};

TEST_F(WindowTest, OpensSignedOutWithThePortalsGuestPage) {
    const std::size_t before = portal->Requests().size();
    Open();
    for (int id : {IDC_ACCOUNT_NAME, IDC_ACCOUNT_MENU, IDC_COIN, IDC_POINTS, IDC_LEVEL_PLACEHOLDER,
                   IDC_POINTS_HELP, IDC_COIN_CAPTION, IDC_POINTS_CAPTION, IDC_REGISTER_HINT}) {
        EXPECT_FALSE(window->Control(id)->isVisible()) << id;
    }
    for (int id : {IDC_SIGN_IN, IDC_QUICK_REGISTER, IDC_CLOSE, IDC_MINIMIZE, IDC_MAIN_PAGE}) {
        EXPECT_TRUE(window->Control(id)->isVisible()) << id;
    }
    EXPECT_EQ(window->size(), WindowSize());
    EXPECT_EQ(window->windowTitle(), "Orvix助手");
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(static_cast<CLabel*>(window->Control(IDC_TITLE))->text(), "Orvix助手V1.0.0.0版");
    EXPECT_EQ(static_cast<CLabel*>(window->Control(IDC_COIN_CAPTION))->text(), "Orvix币：");

    ASSERT_TRUE(WaitForPage());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& request : portal->Requests()) {
                if (request["action"].asString() == "user.gameServers")
                    return request["sign_ok"].asBool();
            }
            return false;
        },
        10000));
    QWidget* loading = window->Control(IDC_PAGE_LOADING);
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([loading] { return !loading->isVisible(); }, 10000));
    // The page asked for while the window was built is the start's only one.
    const auto requests = portal->Requests();
    int pages = 0;
    for (std::size_t i = before; i < requests.size(); ++i) {
        pages += requests[i]["action"].asString() == "user.gameServers" ? 1 : 0;
    }
    EXPECT_EQ(pages, 1);
}

TEST_F(WindowTest, EnterDoesNothingAndCloseHidesToTheTray) {
    Open();
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Enter);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(opened.empty());

    window->OnCommand(IDC_CLOSE);
    EXPECT_TRUE(window->IsTrayIconShown());
    EXPECT_TRUE(window->isHidden() || window->isMinimized());

    QCoreApplication::postEvent(window.get(), new QEvent(WM_SHOW_WINDOW));
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return window->isVisible() && !window->isMinimized(); }, 5000));

    window->close();  // the window manager's close button
    EXPECT_TRUE(window->isHidden() || window->isMinimized());
    EXPECT_EQ(window->result(), 0);
}

// Enter in the embedded page is the window's too: the page's form is not sent.
TEST_F(WindowTest, EnterInThePageSubmitsNothing) {
    Open();
    ASSERT_TRUE(WaitForPage());
    auto* page = static_cast<CExplorer*>(window->Control(IDC_MAIN_PAGE));
    auto evaluate = [page](const QString& script) {
        QVariant result;
        bool done = false;
        page->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return result;
    };
    evaluate(
        QStringLiteral("window.sent = 0; var f = document.createElement('form');"
                       "f.onsubmit = function () { window.sent += 1; return false; };"
                       "f.innerHTML = '<input id=\"typed\">'; document.body.appendChild(f);"
                       "document.getElementById('typed').focus(); true"));
    window->activateWindow();
    page->setFocus();
    QWidget* surface = page->focusProxy();
    ASSERT_NE(surface, nullptr);
    QTest::keyClick(surface, Qt::Key_Return);
    QTest::keyClick(surface, Qt::Key_Enter);
    QTest::keyClick(surface,
                    Qt::Key_X);  // keys arrive in order: once it shows, Enter was dealt with
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return evaluate("document.getElementById('typed').value").toString() == "x"; },
        10000));
    EXPECT_EQ(evaluate("window.sent").toInt(), 0);
}

// Keys go where the window system sends them: to the widget with the keyboard focus. Escape typed
// in the page is the page's; a click outside the page gives the window the focus, and Escape then
// ends the program as the notification area's "关闭" does (the dialog is cancelled).
TEST_F(WindowTest, EscapeEndsTheProgramOnlyWhileTheWindowHasTheFocus) {
    Open();
    ASSERT_TRUE(WaitForPage());
    auto* page = static_cast<CExplorer*>(window->Control(IDC_MAIN_PAGE));
    auto evaluate = [page](const QString& script) {
        QVariant result;
        bool done = false;
        page->page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return result;
    };
    evaluate(
        "window.escapes = 0; document.addEventListener('keydown', function (e) {"
        " if (e.key === 'Escape') window.escapes += 1; }); true");
    QSignalSpy finished(window.get(), &QDialog::finished);
    window->activateWindow();
    page->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return evaluate("window.escapes").toInt() == 1; }, 10000));
    QTest::qWait(300);  // a key the page did not take comes back to the window meanwhile
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(window->isVisible());

    // The title label and the background: neither takes the focus, the window does.
    for (const QPoint spot : {ControlRect(IDC_TITLE).center(), QPoint(400, 30)}) {
        page->setFocus();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, spot);
        EXPECT_EQ(QApplication::focusWidget(), window.get());
    }
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(evaluate("window.escapes").toInt(), 1);
}

TEST_F(WindowTest, PageButtonsOpenTheConfiguredPagesSignedOut) {
    Open();
    window->OnCommand(IDC_EXCHANGE);
    window->OnCommand(IDC_FORUM);
    window->OnCommand(IDC_POINTS_HELP);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], CCommonUtils::GetSpecURL(URL_EXCHANGE));
    EXPECT_EQ(opened[1], CCommonUtils::GetSpecURL(URL_BBS));
    EXPECT_NE(opened[2].find("url=http%3A%2F%2F"), std::string::npos);
    EXPECT_NE(opened[2].find("%2Fthread-235475-1-1.html&ssid=&"), std::string::npos);
}

TEST_F(WindowTest, PressOnTheBackgroundDragsAndTheAvatarSpotOpensItsPage) {
    Open();
    const QPoint start = window->pos();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(400, 30));
    QMouseEvent move(QEvent::MouseMove, QPointF(430, 50), window->mapToGlobal(QPointF(430, 50)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &move);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(430, 50));
    EXPECT_EQ(window->pos(), start + QPoint(30, 20));
    EXPECT_TRUE(opened.empty());

    QTest::mousePress(window.get(), Qt::LeftButton, {}, ControlRect(IDC_AVATAR).center());
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, ControlRect(IDC_AVATAR).center());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CCommonUtils::GetSpecURL(URL_CHANGE_FACE_LOG));
}

// The launcher's end (the tray's "关闭", a signal, the session manager) while a dialog runs its own
// loop: the dialog goes, its loop returns, and the window finishes.
TEST_F(WindowTest, TheEndDismissesAnOpenDialogAndFinishesTheWindow) {
    Open();
    QSignalSpy finished(window.get(), &QDialog::finished);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != window.get()) {
            poll.stop();
            window->EndSession();
        }
    });
    poll.start(20);
    window->OnCommand(IDC_SIGN_IN);  // the login dialog
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 15000));
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
