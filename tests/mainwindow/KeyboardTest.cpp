// The main window without a pointer, against a reference portal: Tab and Shift+Tab take every
// control in reading order, each named for assistive technology; Space and Enter press the
// focused one; the focus shows in the skin's look while it moves by keyboard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/MainWindowFixture.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/skin/FocusMark.h"
#include "ui/web/CExplorer.h"

using namespace mainlayout;

namespace {

class KeyboardTest : public testsupport::MainWindowFixture {
protected:
    std::string FirstScenario() const override { return kNoNotices; }

    // Signed out, with the page, the server list and the privilege icons in.
    void OpenAndSettle() {
        std::unique_ptr<QSignalSpy> servers, icons;
        ASSERT_NO_FATAL_FAILURE(Open([&] {
            dispatch.SetActions(window.get());
            servers = std::make_unique<QSignalSpy>(window.get(), &COrvixDlg::ServerListLoaded);
            icons = std::make_unique<QSignalSpy>(window.get(), &COrvixDlg::PrivilegeIconsLoaded);
        }));
        ASSERT_TRUE(!servers->isEmpty() || servers->wait(kWaitMs));
        ASSERT_TRUE(!icons->isEmpty() || icons->wait(kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([this] { return Page()->HasDocument(); }, kWaitMs));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    CExplorer* Page() const { return static_cast<CExplorer*>(window->Control(IDC_MAIN_PAGE)); }

    // The focus as a stop: the page when it lies inside the page, else the control's name.
    QString FocusName() const {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) {
            return {};
        }
        if (focus == Page() || Page()->isAncestorOf(focus)) {
            return QStringLiteral("<page>");
        }
        return QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name);
    }

    // Presses Tab (or Shift+Tab) until the focus reaches the next stop; the page walks its own
    // links first, and answers keys in its own time.
    QString NextStop(bool forward) {
        const QString from = FocusName();
        for (int presses = 0; presses < 20; ++presses) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                          : static_cast<QWidget*>(window.get());
            if (forward) {
                QTest::keyClick(target, Qt::Key_Tab);
            } else {
                QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
            }
            if (QTest::qWaitFor([&] { return FocusName() != from; }, 1000)) {
                return FocusName();
            }
        }
        return from;
    }
};

TEST_F(KeyboardTest, TabReadsTheWindowInOrderAndShiftTabReadsItBack) {
    ASSERT_NO_FATAL_FAILURE(OpenAndSettle());
    window->Control(IDC_MINIMIZE)->setFocus(Qt::TabFocusReason);
    std::vector<QString> stops{FocusName()};
    for (int i = 0; i < 40; ++i) {
        const QString next = NextStop(true);
        if (next == stops.front()) {
            break;
        }
        stops.push_back(next);
    }
    const std::vector<QString> header = {
        "最小化",   "关闭",     "头像",     "登录",
        "会员特权", "每日礼包", "充值返利", "快速注册，领取专属特权",
        "充值",     "兑换",     "论坛",     "<page>"};
    ASSERT_GT(stops.size(), header.size());
    EXPECT_EQ(std::vector<QString>(stops.begin(), stops.begin() + header.size()), header);
    // Then the server column, line by line, each button saying what it does to which server.
    for (std::size_t i = header.size(); i < stops.size(); ++i) {
        EXPECT_TRUE(stops[i].startsWith("提醒 ") || stops[i].startsWith("进入游戏 "))
            << stops[i].toStdString();
    }

    // Round the start and all the way back.
    std::vector<QString> back;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        back.push_back(NextStop(false));
    }
    EXPECT_EQ(back, std::vector<QString>(stops.rbegin(), stops.rend()));
}

TEST_F(KeyboardTest, SpaceAndEnterPressTheFocusedButtonAndTheMarkShowsWhere) {
    ASSERT_NO_FATAL_FAILURE(OpenAndSettle());
    std::vector<URL_TYPE> opened;
    QObject::connect(window.get(), &COrvixDlg::PageOpened,
                     [&opened](URL_TYPE type) { opened.push_back(type); });
    QWidget* pay = window->Control(IDC_PAY);
    QWidget* exchange = window->Control(IDC_EXCHANGE);
    pay->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pay, Qt::Key_Space);
    exchange->setFocus(Qt::BacktabFocusReason);
    QTest::keyClick(exchange, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&opened] { return opened.size() == 2; }, 5000));
    EXPECT_EQ(opened, (std::vector<URL_TYPE>{URL_PAY, URL_EXCHANGE}));

    auto* mark = window->findChild<FocusMark*>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Marked(), exchange);
    const QRect around = mark->geometry();
    EXPECT_TRUE(around.contains(exchange->geometry()));
    EXPECT_FALSE(around.intersects(pay->geometry()));
    // A click ends the keyboard's mark, as it ends a focus rectangle.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(400, 60));
    EXPECT_EQ(mark->Marked(), nullptr);
}

}  // namespace
