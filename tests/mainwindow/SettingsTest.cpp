/*
 * Drives the launcher settings from two sides, the dialog and the main window. One test walks the
 * dialog by keyboard alone and reads the stored settings back after each change. The other closes
 * one open window twice, changing the stored setting in between, and watches whether the window
 * finishes.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include "session/Autostart.h"
#include "session/SettingsChange.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/main/SettingsDialog.h"
#include "ui/skin/CButtonST.h"

namespace {

using SettingsTest = testsupport::MainWindowFixture;

// The key goes to whichever widget holds the focus, so a wrong Tab order shows up in the next
// check.
void Press(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
}

// With no focus the name is empty, so the comparison fails instead of dereferencing null.
QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? QString() : focus->accessibleName();
}

// The whole dialog by keyboard: every control named, each change kept at once.
TEST_F(SettingsTest, KeyboardJourneyChangesAndKeepsEachSetting) {
    SettingsDialog dialog(nullptr, session::CurrentSettings());
    QObject::connect(&dialog, &SettingsDialog::SettingsChanged,
                     [](const app::LauncherSettings& before, const app::LauncherSettings& after) {
                         session::ChangeSettings(before, after, "/usr/lib/orvix/Orvix");
                     });
    dialog.show();
    dialog.activateWindow();
    // Focus lookups are application-wide and give null until a window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.CloseButton()->setFocus();
    EXPECT_EQ(FocusName(), QStringLiteral("关闭"));

    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusName(), QStringLiteral("最小化到通知区域"));
    Press(Qt::Key_Down);  // the radio group's arrow moves and chooses
    EXPECT_EQ(FocusName(), QStringLiteral("退出程序"));
    EXPECT_TRUE(session::CurrentSettings().quitOnClose);

    Press(Qt::Key_Tab);
    EXPECT_TRUE(FocusName().startsWith(QStringLiteral("开机时自动启动")));
    Press(Qt::Key_Space);
    EXPECT_TRUE(session::CurrentSettings().startWithDesktop);
    EXPECT_TRUE(std::filesystem::exists(session::AutostartFile()));
    // The second Space undoes the first, leaving quitOnClose as the one difference for the final
    // comparison.
    Press(Qt::Key_Space);
    EXPECT_FALSE(std::filesystem::exists(session::AutostartFile()));

    Press(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(session::CurrentSettings(), app::LauncherSettings{.quitOnClose = true});
}

// The close button follows the setting as it is now, without a restart.
TEST_F(SettingsTest, TheCloseButtonHidesByDefaultAndQuitsWhenChosen) {
    Open();
    QSignalSpy finished(window.get(), &QDialog::finished);
    window->close();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(window->isHidden() || window->isMinimized());

    window->show();
    // The window is already open here, so its next close must pick up the new value.
    ASSERT_TRUE(session::ChangeSettings({}, {.quitOnClose = true}, "/usr/lib/orvix/Orvix"));
    window->close();
    EXPECT_EQ(finished.count(), 1);
}

}  // namespace
