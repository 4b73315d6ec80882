// What a player hands to support, from the account menu and the notification area's menu: the
// log's folder shown in the file manager and the diagnostic facts copied.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QUrl>

#include "platform/Log.h"
#include "session/AccountMenu.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/main/TrayIcon.h"

namespace {

// Takes the file manager's place for file: addresses.
class FolderOpener : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, so a test can check both how many addresses were opened and which.
    std::vector<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

// The base fixture's set-up runs first and its tear-down last, so the log and the address handler
// exist only while the portal and window support around them does.
class DiagnosticsMenuTest : public testsupport::MainWindowFixture {
protected:
    std::string FirstScenario() const override { return kNoNotices; }
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The log goes into this test's own folder, which makes that folder the one the menu
        // command has to show and lets the test read the log file back.
        ASSERT_TRUE(platform::OpenLog({.folder = state.path() / "orvix"}));
        // Qt calls the handler by its slot name, which is why FolderOpener is a QObject with Open
        // among its slots. From here on a file: address reaches opener and no file manager starts.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "Open");
    }
    void TearDown() override {
        // The handler is registered for the whole process, so it is taken back before opener is
        // destroyed with the fixture.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        platform::CloseLog();
        MainWindowFixture::TearDown();
    }

    testsupport::TempFolder state;
    FolderOpener opener;
};

TEST_F(DiagnosticsMenuTest, AccountMenuShowsTheLogFolderAndCopiesTheFacts) {
    Open();
    window->OnCommand(session::kOpenLogFolderCommand);
    // Fatal on purpose: the next check indexes the first address.
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0],
              QUrl::fromLocalFile(QString::fromStdString((state.path() / "orvix").string())));

    // Emptied first, so that the wait below can only be ended by text this command put there.
    QGuiApplication::clipboard()->clear();
    window->OnCommand(session::kCopyDiagnosticsCommand);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, kWaitMs));
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    const std::string base = portal->BaseUrl();
    const std::size_t hostStart = base.find("://") + 3;
    const std::string host = base.substr(hostStart, base.find("/api") - hostStart);
    // The line break after the host means that nothing of the portal's path may follow it. The
    // plugin entry ties this test to a run on the offscreen platform.
    for (const std::string& expected : std::vector<std::string>{
             "Qt: ", "engine: Qt WebEngine ",
             "in the environment; desktop: ", "platform plugin offscreen",
             "keyring: ", "graphics: engine acceleration ", "portal: " + host + "\n",
             "last exchanges (oldest first):\n", " user.getConfig 200 "}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
    // The same text must not carry session or sign-in values, since the player passes it on to
    // others.
    for (const char* secret : {"ssid=", "sign=", "password"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in\n" << text;
    }
    // Read while the log is still open (TearDown closes it), so both lines must have reached the
    // file by now.
    const std::string log = testsupport::ReadFile(state.path() / "orvix/orvix.log");
    EXPECT_NE(log.find("program: log folder shown"), std::string::npos) << log;
    EXPECT_NE(log.find("program: diagnostic facts copied"), std::string::npos) << log;
}

TEST(TrayMenuTest, SettingsAndDiagnosticsEntriesFollowTheQuitEntry) {
    TrayIcon tray;
    tray.Show(QIcon());
    const QMenu* menu = tray.findChild<QSystemTrayIcon*>()->contextMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    // Fatal, because the checks below index up to actions[4].
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("设置"));
    EXPECT_EQ(actions[3]->text(), QStringLiteral("打开日志文件夹"));
    EXPECT_EQ(actions[4]->text(), QStringLiteral("复制诊断信息"));
    QSignalSpy settings(&tray, &TrayIcon::SettingsRequested);
    QSignalSpy folder(&tray, &TrayIcon::OpenLogFolderRequested);
    QSignalSpy facts(&tray, &TrayIcon::CopyDiagnosticsRequested);
    // The counts are read after all three triggers, so an entry that also raised a neighbour's
    // signal would show up as a 2.
    actions[2]->trigger();
    actions[3]->trigger();
    actions[4]->trigger();
    EXPECT_EQ(settings.count(), 1);
    EXPECT_EQ(folder.count(), 1);
    EXPECT_EQ(facts.count(), 1);
}

}  // namespace

#include "DiagnosticsMenuTest.moc"
