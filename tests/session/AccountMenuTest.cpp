#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "session/AccountMenu.h"

namespace {

using namespace session;

using Entries = std::vector<std::pair<std::string, int>>;

Entries AccountEntries(const std::vector<std::string>& savedNames) {
    const std::vector<MenuItem> menu = BuildAccountMenu(savedNames);
    Entries entries;
    for (const MenuItem& item : menu.at(0).items) {
        EXPECT_EQ(item.kind, MenuItem::Kind::Command);
        entries.emplace_back(item.text, item.id);
    }
    return entries;
}

TEST(AccountMenuTest, TheMenuListsItsCommandsInOrder) {
    const std::vector<MenuItem> menu = BuildAccountMenu({"alice"});
    struct Expected {
        MenuItem::Kind kind;
        const char* text;
        int id;
    };
    const Expected expected[] = {
        {MenuItem::Kind::Submenu, "切换用户", 0},
        {MenuItem::Kind::Command, "添加账号", 20},
        {MenuItem::Kind::Command, "修改密码", 30},
        {MenuItem::Kind::Command, "上传头像", 40},
        {MenuItem::Kind::Command, "助手特权帮助", 50},
        {MenuItem::Kind::Command, "设置", 90},
        {MenuItem::Kind::Separator, "", 0},
        {MenuItem::Kind::Command, "注销", 60},
        {MenuItem::Kind::Separator, "", 0},
        {MenuItem::Kind::Command, "打开日志文件夹", 70},
        {MenuItem::Kind::Command, "复制诊断信息", 80},
    };
    ASSERT_EQ(menu.size(), std::size(expected));
    for (std::size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].kind, expected[i].kind) << i;
        EXPECT_EQ(menu[i].text, expected[i].text) << i;
        EXPECT_EQ(menu[i].id, expected[i].id) << i;
        EXPECT_EQ(menu[i].items.empty(), i != 0) << i;
    }
}

TEST(AccountMenuTest, AccountEntriesSkipEmptyNamesAndRepeats) {
    struct Case {
        const char* what;
        std::vector<std::string> names;
        Entries entries;
    };
    const Case cases[] = {
        {"nothing saved", {}, {}},
        {"only an empty current user", {""}, {}},
        {"empty current user before the saved ones",
         {"", "alice", "bob"},
         {{"alice", 101}, {"bob", 102}}},
        {"a repeat keeps its first position",
         {"bob", "alice", "bob", "", "alice"},
         {{"bob", 100}, {"alice", 101}}},
        {"letter case tells names apart", {"Bob", "bob"}, {{"Bob", 100}, {"bob", 101}}},
        {"Chinese names", {"小明", "小红", "小明"}, {{"小明", 100}, {"小红", 101}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AccountEntries(c.names), c.entries) << c.what;
    }
}

TEST(AccountMenuTest, AccountIdsStopBeforeTheServerLines) {
    std::vector<std::string> names;
    for (int i = 0; i < 150; ++i) {
        names.push_back("user" + std::to_string(i));
    }
    const Entries entries = AccountEntries(names);
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries.back(), (std::pair<std::string, int>{"user99", 199}));
}

TEST(AccountMenuTest, CommandsDecideByIdAndSignInState) {
    struct Case {
        int id;
        bool signedIn;
        std::size_t names;
        std::size_t tokens;
        AccountAction action;
        URL_TYPE page;
        std::size_t account;
    };
    using A = AccountAction;
    const Case cases[] = {
        {20, true, 1, 1, A::AddAccount, URL_CHANGE_PWD, 0},
        {30, true, 1, 1, A::OpenPage, URL_CHANGE_PWD, 0},
        {30, false, 1, 1, A::JumpPage, URL_CHANGE_PWD, 0},
        {40, true, 1, 1, A::OpenPage, URL_CHANGE_FACE_LOG, 0},
        {40, false, 1, 1, A::JumpPage, URL_CHANGE_FACE_LOG, 0},
        {50, true, 1, 1, A::PrivilegeDialog, URL_PRIVILE_HELP, 0},
        {50, false, 1, 1, A::JumpPage, URL_PRIVILE_HELP, 0},
        {60, true, 1, 1, A::SignOut, URL_CHANGE_PWD, 0},
        {70, false, 0, 0, A::OpenLogFolder, URL_CHANGE_PWD, 0},
        {80, false, 0, 0, A::CopyDiagnostics, URL_CHANGE_PWD, 0},
        {100, true, 1, 1, A::SwitchAccount, URL_CHANGE_PWD, 0},
        {102, true, 3, 3, A::SwitchAccount, URL_CHANGE_PWD, 2},
        {102, true, 3, 2, A::None, URL_CHANGE_PWD, 0},  // the token list is shorter
        {101, true, 1, 2, A::None, URL_CHANGE_PWD, 0},
        {199, true, 150, 150, A::SwitchAccount, URL_CHANGE_PWD, 99},
        {200, true, 150, 150, A::None, URL_CHANGE_PWD, 0},  // a server line
        {25, true, 1, 1, A::None, URL_CHANGE_PWD, 0},
        {75, true, 1, 1, A::None, URL_CHANGE_PWD, 0},
        {90, true, 1, 1, A::Settings, URL_CHANGE_PWD, 0},
        {90, false, 0, 0, A::Settings, URL_CHANGE_PWD, 0},
        {99, true, 1, 1, A::None, URL_CHANGE_PWD, 0},
    };
    for (const Case& c : cases) {
        const AccountCommand command = DecideAccountCommand(c.id, c.signedIn, c.names, c.tokens);
        EXPECT_EQ(command.action, c.action) << c.id << " " << c.signedIn;
        if (c.action == A::OpenPage || c.action == A::JumpPage || c.action == A::PrivilegeDialog) {
            EXPECT_EQ(command.page, c.page) << c.id;
        }
        if (c.action == A::SwitchAccount) {
            EXPECT_EQ(command.account, c.account) << c.id;
        }
    }
}

}  // namespace
