// The embedded browser in the real engine, with pages served by the reference portal.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "platform/Log.h"
#include "tests/support/NetworkAddress.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "tests/web/RecordingActions.h"
#include "ui/base/Language.h"
#include "ui/web/BridgeActions.h"
#include "ui/web/BridgeOrigins.h"
#include "ui/web/CExplorer.h"
#include "ui/web/CImpIDispatch.h"
#include "ui/web/PageMessageBox.h"
#include "ui/web/WebProfiles.h"

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// GoogleTest finds both overloads through the namespace of their argument, so they stay in the
// global one, beside Qt's types, and not in the unnamed namespace below.
void PrintTo(const QStringList& list, std::ostream* out) {
    *out << list.join(" | ").toStdString();
}

namespace {

// Two portals serve the same pages from different origins: portal is also the API base and so gets
// the bridge, while foreign stands for any other site. Tests mostly load a page with Open, drive
// it with Evaluate or Eventually, and then check what the bridge recorded in actions or the
// message presenter in askers and messages.
class BrowserTest : public ::testing::Test {
protected:
    // Runs before the first fixture is built, so portal is already set when the member apiBase
    // reads its address.
    static void SetUpTestSuite() {
        portal = new testsupport::PortalProcess("", {"--files", ORVIX_WEB_TEST_PAGES});
        foreign = new testsupport::PortalProcess("", {"--files", ORVIX_WEB_TEST_PAGES});
    }
    static void TearDownTestSuite() {
        delete portal;
        delete foreign;
    }

    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test's body, so tests do not run against
        // a portal that failed to start.
        ASSERT_TRUE(portal->Running() && foreign->Running());
        dispatch.SetActions(&actions);
        // Records each message instead of showing a box, so an alert returns with nobody there to
        // close it. The lambda holds this, which is why TearDown takes it out again before the
        // fixture is destroyed.
        SetPageMessagePresenter([this](QWidget*, const QString& asking, const QString& text) {
            askers << asking;
            messages << text;
        });
    }
    void TearDown() override { SetPageMessagePresenter(nullptr); }

    // Loads the bridge page in a visible view and returns once the document is complete. A host
    // replaces only the name in the address; the port and path stay, so the same server is reached
    // under another origin.
    std::unique_ptr<CExplorer> Open(const testsupport::PortalProcess& server,
                                    const QString& host = QString()) {
        auto view = std::make_unique<CExplorer>(&dispatch, nullptr);
        view->resize(640, 480);
        view->show();
        // The spy is connected before Navigate so that a signal sent during that call is not
        // missed.
        QSignalSpy complete(view.get(), &CExplorer::DocumentComplete);
        QUrl url(QString::fromStdString(server.Origin() + "/downloads/bridge.html"));
        if (!host.isEmpty()) {
            url.setHost(host);
        }
        view->Navigate(url.toString());
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(complete.wait(30000));
        EXPECT_TRUE(view->HasDocument());
        return view;
    }

    // Turns the engine's asynchronous answer into a return value by running the event loop until
    // the callback has fired. Dialogs, timers and bridge calls are therefore handled while this
    // function waits.
    static QVariant Evaluate(CExplorer& view, const QString& script) {
        QVariant result;
        // A flag of its own, because the result cannot tell whether the callback came: a script
        // may end in null, as the forged prompt in the last test does.
        bool done = false;
        view.page()->runJavaScript(script, [&](const QVariant& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << script.toStdString();
        return result;
    }

    // The script's value once it equals the expected text, or its last value after ten seconds.
    static QString Eventually(CExplorer& view, const QString& script, const QString& expected) {
        QString value;
        // The condition stores each result as it compares, so value holds the latest one when time
        // runs out. The script runs again on every poll and should therefore only read.
        const bool reached = QTest::qWaitFor(
            [&] { return (value = Evaluate(view, script).toString()) == expected; }, 10000);
        return reached ? expected : value;
    }

    static testsupport::PortalProcess* portal;
    static testsupport::PortalProcess* foreign;
    // The bridge serves the API host's origin only.
    testsupport::ScopedEnv apiBase{"ORVIX_API_BASE", portal->BaseUrl()};
    // GoogleTest builds a new fixture for each test, so these records start empty every time.
    RecordingActions actions;
    CImpIDispatch dispatch;
    QStringList askers;
    QStringList messages;
};

testsupport::PortalProcess* BrowserTest::portal = nullptr;
testsupport::PortalProcess* BrowserTest::foreign = nullptr;

// The page's loads and console errors reach the log, their addresses and texts masked; its
// chatter only with --verbose.
TEST_F(BrowserTest, PageLoadsAndConsoleErrorsAreLoggedMasked) {
    testsupport::TempFolder folder;
    // Opened before the view exists, so that the page load falls within the log.
    ASSERT_TRUE(platform::OpenLog({.folder = folder.path()}));
    CExplorer view(&dispatch, nullptr);
    QSignalSpy complete(&view, &CExplorer::DocumentComplete);
    view.Navigate(
        QString::fromStdString(portal->Origin() + "/downloads/bridge.html?ssid=feedbeef01&x=1"));
    ASSERT_TRUE(complete.wait(30000));
    // The chatter is written before the error. Once the error's line is in the file, a missing
    // chatter line was left out and is not merely late.
    Evaluate(view,
             QStringLiteral("console.log('chatter'); console.error('refused token=c0ffee42')"));
    const auto log = [&] { return testsupport::ReadFile(folder.path() / "orvix.log"); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return log().find("console") != std::string::npos; }, 10000));
    // The last read then sees the finished file, and the log is closed before folder deletes its
    // directory at the end of the test.
    platform::CloseLog();
    const std::string text = log();
    // Only the value of ssid is masked; the harmless x=1 after it stays readable.
    EXPECT_NE(text.find("INFO  web: page loaded: " + portal->Origin() +
                        "/downloads/bridge.html?ssid=***&x=1\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("WARN  web: console refused token=*** ("), std::string::npos) << text;
    EXPECT_EQ(text.find("chatter"), std::string::npos) << text;
    EXPECT_EQ(text.find("feedbeef01"), std::string::npos) << text;
}

TEST_F(BrowserTest, PageSeesEveryBridgeNameExactly) {
    auto view = Open(*portal);
    // The first name answers true both when read and when called, so a page can test for it either
    // way.
    EXPECT_EQ(Evaluate(*view, "window.external.CB_IsOurCustomBrowser == true"), true);
    EXPECT_EQ(Evaluate(*view, "window.external.CB_IsOurCustomBrowser()"), true);
    EXPECT_EQ(Evaluate(*view, "typeof window.external.tovix_Login"), "function");
    EXPECT_EQ(Evaluate(*view, "'tovix_callJs' in window.external"), true);
    EXPECT_EQ(Evaluate(*view, "typeof window.external.tovix_login"), "undefined");
    // AddSearchProvider belongs to the browser's usual window.external. Its absence shows that the
    // bridge's object has replaced that one and not been added to it.
    EXPECT_EQ(Evaluate(*view, "typeof window.external.AddSearchProvider"), "undefined");

    // Calls the thirteen names other than CB_IsOurCustomBrowser and tovix_Login. Seven of them
    // leave a record, in the order of the calls; the other six must be accepted without effect and
    // without stopping the script.
    Evaluate(*view, R"(
        var e = window.external;
        e.tovix_close(); e.CB_CustomFunction(1); e.CB_CustomFunctionWithParams('a');
        e.CB_CustomFunctionAdd(); e.tovix_Register(); e.CB_ShowModelessDialog();
        e.tovix_getTimer(); e.tovix_alertBox('http://x/p?a=1', 'extra', 400, 300, 1);
        e.tovix_playFlash('m.swf', 'q=1', '640', '480', '5'); e.tovix_Confirm('ok?');
        e.tovix_callJs('showTab', 'news'); e.tovix_updateUser(); e.tovix_showPic('p');
        true)");
    EXPECT_EQ(actions.calls,
              (QStringList{"close", "register", "timers", "popup http://x/p?a=1|extra|400|300|1",
                           "flash m.swf|q=1|640|480|5", "callJs showTab|news", "updateUser"}));
}

TEST_F(BrowserTest, ModalCallReturnsToThePageWhenItsDialogCloses) {
    // A modal dialog, as the real one is; it closes itself a moment later.
    actions.whileLoginShows = [this] {
        QDialog dialog;
        QTimer::singleShot(300, &dialog, &QDialog::accept);
        // exec runs an event loop of its own, in which the timer above fires and closes the
        // dialog.
        dialog.exec();
        actions.calls << "login closed";
    };
    auto view = Open(*portal);
    // Both calls stand in one script, so their order shows whether the first one blocked:
    // updateUser may be recorded only after "login closed".
    Evaluate(*view, "window.external.tovix_Login(); window.external.tovix_updateUser(); true");
    EXPECT_EQ(actions.calls, (QStringList{"login", "login closed", "updateUser"}));
}

// Another site's page of the same browser session polls the bridge's tickets while the portal's
// page waits for its dialog: every poll is refused at once, and the portal's page still gets its
// answer when the dialog closes.
TEST_F(BrowserTest, AnotherSitesPageCannotTakeAWaitingTicket) {
    // Another host name, so that the engine gives it a process of its own.
    auto ad = Open(*foreign, "localhost");
    auto view = Open(*portal);
    int refused = 0;
    // This hook runs while the login call is still open, so the polls below meet a ticket that is
    // really in use.
    actions.whileLoginShows = [&] {
        QTest::qWait(500);  // the portal's page claims its ticket meanwhile
        // Both handlers count a poll as finished, but only onerror counts it as refused. An
        // answered poll would raise polled alone and leave refused below 50.
        Evaluate(*ad, QStringLiteral(R"(
            window.polled = 0; window.refused = 0;
            for (var i = 1; i <= 50; ++i) {
              var x = new XMLHttpRequest();
              x.open('GET', 'orvix-bridge://wait/' + i);
              x.onload = function () { ++window.polled; };
              x.onerror = function () { ++window.polled; ++window.refused; };
              x.send();
            }
            true)"));
        // The requests are asynchronous, so one that the bridge held back would keep polled below
        // 50 until this wait fails.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return Evaluate(*ad, "window.polled").toInt() == 50; }, 20000))
            << "a poll waits";
        refused = Evaluate(*ad, "window.refused").toInt();
        actions.calls << "login closed";
    };
    // The dialog's time counts, so the page is given more than one script's time.
    bool returned = false;
    view->page()->runJavaScript(
        "window.external.tovix_Login(); window.external.tovix_updateUser(); true",
        [&](const QVariant&) { returned = true; });
    // The hook alone can take half a second, then up to ten for its script and about twenty for
    // the polls. That is more than the ten seconds Evaluate allows, so the script is started
    // directly and given sixty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return returned; }, 60000)) << "the portal's page hangs";
    EXPECT_EQ(actions.calls, (QStringList{"login", "login closed", "updateUser"}));
    EXPECT_EQ(refused, 50);
}

TEST_F(BrowserTest, LauncherCallsPassTextsUnchanged) {
    auto view = Open(*portal);
    // Puts together what could break a text pasted into a script: both kinds of quote, a
    // backslash, a line break, a closing script tag and U+2028, with Chinese characters at the
    // end.
    const QString tricky = QStringLiteral("a\"b'c\\d\ne</script>\u2028中文");
    view->CallPageFunction("playGameAdd", tricky);
    // CallPageFunction hands back no result to wait for, so the page's variable is polled until it
    // holds the text.
    EXPECT_EQ(Eventually(*view, "window.received", tricky), tricky);
    view->CallPageFunction("no_such_function", "x");  // silently nothing
    // Running after the call to an unknown function, this also shows that such a call does not
    // block later scripts.
    view->RunPageScript("window.received = 'script ran'");
    EXPECT_EQ(Eventually(*view, "window.received", "script ran"), "script ran");
}

TEST_F(BrowserTest, CallsMadeWhileThePageWaitsReachItBeforeItsNextStatement) {
    // Open returns only after the page has loaded, but the hook below needs the view during the
    // load, so the view is made here.
    CExplorer view(&dispatch, nullptr);
    view.resize(640, 480);
    view.show();
    // Pasted without escaping, this list would close its string and run x=1; the last check finds
    // x undefined.
    const QString list = QStringLiteral("7,\");x=1;//");
    // Called when the page asks for its timers. The page's script is still waiting for that call
    // to return, so these calls cannot simply run as ordinary scripts at once.
    actions.whileTimersAsked = [&] {
        view.CallPageFunction("returnTimer", list);
        view.CallPageFunction("definedLater", "b");  // not defined yet: runs once parsed
        view.CallPageFunction("neverDefined", "c");
    };
    QSignalSpy complete(&view, &CExplorer::DocumentComplete);
    view.Navigate(QString::fromStdString(portal->Origin() + "/downloads/timer.html"));
    ASSERT_TRUE(complete.wait(30000));
    // The order is the point: returnTimer ran before the statement after the page's request,
    // definedLater ran once a later script had defined it, and neverDefined left no trace.
    EXPECT_EQ(Evaluate(view, "seen.join('|')").toString(),
              "timer:" + list + "|next statement|next script|later:b");
    EXPECT_EQ(Evaluate(view, "typeof x"), "undefined");
}

TEST_F(BrowserTest, BrowserShortcutsAndContextMenuAreSwallowed) {
    auto view = Open(*portal);
    EXPECT_EQ(view->contextMenuPolicy(), Qt::NoContextMenu);
    // Qt WebEngine takes input in an inner widget, which the view names as its focus proxy.
    // Simulated clicks and keys have to be sent there.
    QWidget* surface = view->focusProxy();
    ASSERT_NE(surface, nullptr);
    surface->setFocus();
    QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Ctrl+C copies only a selection, so the page needs one first.
    Evaluate(*view,
             "window.getSelection().selectAllChildren(document.getElementById('text')); true");
    // Cleared so that text left from before cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(surface, Qt::Key_F5);
    QTest::keyClick(surface, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(surface, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(surface, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(surface, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C is sent last. When the page has noted it, any earlier key that got through would
    // stand in front of it, so a list of exactly this one entry shows that the other four were
    // swallowed.
    EXPECT_EQ(Eventually(*view, "window.keys.join(' ')", "Ctrl+c"), "Ctrl+c");
    // The engine copies asynchronously, so the clipboard is polled too.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QApplication::clipboard()->text() == "Select me"; }, 10000))
        << "copied: " << QApplication::clipboard()->text().toStdString();
}

TEST_F(BrowserTest, AlertAndConfirmUseTheLauncherBox) {
    auto view = Open(*portal);
    // The presenter returns nothing and so cannot say no: confirm yields true once the message has
    // been presented.
    EXPECT_EQ(Evaluate(*view, "alert('Hello'); confirm('Sure?')"), true);
    EXPECT_EQ(messages, (QStringList{"Hello", "Sure?"}));
    // authority() keeps the port, so two portals on the same host still have different names.
    const QString host = QUrl(QString::fromStdString(portal->Origin())).authority();
    EXPECT_EQ(askers, (QStringList{host, host}));
}

// An ad's frame of another site asks in the portal's page: the box names the frame's own host.
TEST_F(BrowserTest, TheBoxNamesTheFrameThatAsks) {
    auto view = Open(*portal);
    // The fragment is the percent-encoded UTF-8 of 广告, the message expected below. It must arrive
    // decoded.
    const QString frame = QString::fromStdString(foreign->Origin()) +
                          QStringLiteral("/downloads/alert.html#%E5%B9%BF%E5%91%8A");
    Evaluate(*view, QStringLiteral("var f = document.createElement('iframe'); f.src = '%1';"
                                   " document.body.appendChild(f); true")
                        .arg(frame));
    // The frame loads and asks after the script that added it has returned, so the message has to
    // be waited for.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.isEmpty(); }, 20000));
    EXPECT_EQ(messages, QStringList{"广告"});
    EXPECT_EQ(askers, QStringList{QUrl(QString::fromStdString(foreign->Origin())).authority()});

    // The scheme's default port is left out, so https with 443 reads the same as without a port,
    // while 8080 stays. An empty origin is shown as null and not as a blank name.
    const std::pair<const char*, const char*> origins[] = {
        {"https://portal.example", "portal.example"},
        {"https://portal.example:443", "portal.example"},
        {"http://portal.example:8080", "portal.example:8080"},
        {"", "null"},
    };
    for (const auto& [origin, named] : origins) {
        EXPECT_EQ(AskingPage(QUrl(origin)), named) << origin;
    }
}

TEST_F(BrowserTest, TheRealBoxShowsThePagesTextAsPlainTextUnderItsHost) {
    // Takes out the recorder that SetUp installed, so that the launcher's own box appears.
    SetPageMessagePresenter(nullptr);
    auto view = Open(*portal);
    QString seen;
    // Answers the box as soon as it is up; the alert returns only once it is closed.
    QTimer watcher;
    // The alert holds up Evaluate until its box is closed, but the event loop keeps turning, so a
    // timer can find and answer the box from within.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The cast gives null both when no modal window is up and when it is something other than
        // a message box.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible()) {
            watcher.stop();
            // The three comparisons print as 1 or 0, so the ending |1|1|1 expected below means
            // plain text, the critical icon and OK as the only button.
            seen = QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(box->text(), box->windowTitle())
                       .arg(box->textFormat() == Qt::PlainText)
                       .arg(box->icon() == QMessageBox::Critical)
                       .arg(box->standardButtons() == QMessageBox::Ok);
            box->accept();
        }
    });
    watcher.start(10);
    Evaluate(*view, "alert('<h1>Orvix</h1><a href=\"smb://h/x\">Boom</a>'); true");
    const QString host = QUrl(QString::fromStdString(portal->Origin())).authority();
    // The tags come back letter for letter: the page's markup is shown as text under the host's
    // name and makes neither a heading nor a link.
    EXPECT_EQ(seen, host + "\n\n<h1>Orvix</h1><a href=\"smb://h/x\">Boom</a>|" + host + "|1|1|1");
}

// Qt's own button in the launcher's language; pages are asked for in it.
TEST_F(BrowserTest, BoxButtonAndPageLanguageFollowTheLaunchersLanguage) {
    SetPageMessagePresenter(nullptr);
    const struct {
        const char* language;
        const char* button;
        const char* pageLanguages;
    } cases[] = {
        {"zh_CN", "确定", "zh-CN,zh"}, {"en", "OK", "en-US,en"}, {"zh_TW", "確定", "zh-TW,zh"}};
    for (const auto& c : cases) {
        // Set before the view, the box and the profile are made, since each of them is checked for
        // this language.
        language::Install(QString::fromLatin1(c.language));
        auto view = Open(*portal);
        QString button;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible()) {
                watcher.stop();
                button = box->button(QMessageBox::Ok)->text();
                box->accept();
            }
        });
        watcher.start(10);
        Evaluate(*view, "alert('x'); true");
        // Qt may mark a button's shortcut key with an ampersand in its text, so that is removed
        // before comparing.
        EXPECT_EQ(button.remove(QLatin1Char('&')).toStdString(), c.button) << c.language;

        // An account's profile, made under the language.
        QWebEnginePage page(webprofiles::ForAccount(std::string("language-") + c.language));
        QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
        page.load(QUrl(QString::fromStdString(portal->Origin() + "/downloads/bridge.html")));
        ASSERT_TRUE(loaded.wait(30000));
        QVariant languages;
        page.runJavaScript("navigator.languages.join(',')",
                           [&](const QVariant& value) { languages = value; });
        // The variable starts out invalid and becomes valid when the callback delivers the list.
        EXPECT_TRUE(QTest::qWaitFor([&] { return languages.isValid(); }, 10000));
        EXPECT_EQ(languages.toString().toStdString(), c.pageLanguages) << c.language;
    }
    // The language outlasts a test; without this, later tests would run in zh_TW, the last one of
    // the loop.
    language::Install(QStringLiteral("zh_CN"));
}

// A page in clear to another machine (a portal on this machine's network address) is never
// requested and never an origin of the bridge, even as the API base; allowed everywhere, it is
// both.
TEST_F(BrowserTest, APageInClearToAnotherHostIsRefusedUnlessAllowed) {
    const std::string address = testsupport::NetworkAddress();
    if (address.empty()) {
        GTEST_SKIP() << "this machine has no address besides loopback";
    }
    testsupport::PortalProcess plain("", {"--files", ORVIX_WEB_TEST_PAGES, "--host", address},
                                     testsupport::PortalTransport::Plain);
    ASSERT_TRUE(plain.Running());
    const QString origin = QString::fromStdString(plain.Origin());
    // Replaces the API base that the fixture set. Together with the next line it names the plain
    // portal in both settings, and still no origin comes out.
    testsupport::ScopedEnv base("ORVIX_API_BASE", plain.BaseUrl());
    testsupport::ScopedEnv extra("ORVIX_BRIDGE_ORIGINS", plain.Origin());
    EXPECT_TRUE(BridgeOrigins().isEmpty());

    CExplorer view(&dispatch, nullptr);
    view.resize(640, 480);
    view.show();
    QSignalSpy failed(&view, &CExplorer::PageFailed);
    view.Navigate(origin + "/downloads/bridge.html");
    ASSERT_TRUE(failed.wait(30000));
    // The signal's second argument carries the reason, which tells this refusal from an ordinary
    // failed load.
    EXPECT_EQ(failed.first().at(1).value<session::PageFailure>(), session::PageFailure::Cleartext);
    // An empty list at the server shows that the page was stopped before any request went out.
    EXPECT_TRUE(plain.Requests().empty());

    // The one setting that changes between the two halves of the test, so it alone accounts for
    // the different outcome.
    testsupport::ScopedEnv allow("ORVIX_ALLOW_CLEARTEXT", "1");
    // Both settings name the same origin, yet it is listed once.
    EXPECT_EQ(BridgeOrigins(), QStringList{origin});
    auto opened = Open(plain);
    EXPECT_EQ(Evaluate(*opened, "typeof window.external.tovix_Login"), "function");
}

TEST_F(BrowserTest, PagesOfOtherOriginsGetNoBridge) {
    auto view = Open(*foreign);
    EXPECT_EQ(Evaluate(*view, "typeof window.external.tovix_Login"), "undefined");
    EXPECT_EQ(Evaluate(*view, "typeof window.external.CB_IsOurCustomBrowser"), "undefined");
    // A forged request in our own format gets no answer either.
    const QString forged = QStringLiteral(
        "prompt('\\u001forvix-external:' + JSON.stringify({op:'invoke',id:6,flags:1,args:[]}), "
        "'')");
    // A null result is what prompt gives when it is dismissed, so the page receives no bridge
    // answer; the next check shows that no action ran either.
    EXPECT_TRUE(Evaluate(*view, forged).isNull());
    EXPECT_TRUE(actions.calls.isEmpty());
}

}  // namespace
