/*
 * Builds the account menu as plain data and turns a chosen id back into an action. The fixed
 * commands come from constant tables that both directions read, so an entry's text, id and action
 * stay together. Saved accounts have no table entry; their id carries their position in the saved
 * list. Nothing is remembered between the two calls, so the caller passes the sign-in state and
 * the list sizes again when a command is chosen.
 */
#include "session/AccountMenu.h"

#include <algorithm>
#include <optional>
#include <set>

namespace session {
namespace {

// One command of the menu: its text, its id and what it does signed in and signed out.
struct MenuAction {
    const char* text;
    int id;
    AccountAction signedIn;
    AccountAction signedOut;
    // Has a meaning only for the actions that open a page; the other entries carry URL_CHANGE_PWD
    // as a filler.
    URL_TYPE page;
};

// The menu's commands below "切换用户", in menu order: an entry is added here, in one place (and
// in the window's OnAccountCommand when its action is a new one).
constexpr MenuAction kMenuActions[] = {
    {"添加账号", kAddAccountCommand, AccountAction::AddAccount, AccountAction::AddAccount,
     URL_CHANGE_PWD},
    {"修改密码", kChangePasswordCommand, AccountAction::OpenPage, AccountAction::JumpPage,
     URL_CHANGE_PWD},
    {"上传头像", kUploadAvatarCommand, AccountAction::OpenPage, AccountAction::JumpPage,
     URL_CHANGE_FACE_LOG},
    {"助手特权帮助", kPrivilegeHelpCommand, AccountAction::PrivilegeDialog, AccountAction::JumpPage,
     URL_PRIVILE_HELP},
    {"设置", kSettingsCommand, AccountAction::Settings, AccountAction::Settings, URL_CHANGE_PWD},
};
// The run's own facts, after another separator, the last ones.
constexpr MenuAction kDiagnosticsActions[] = {
    {"打开日志文件夹", kOpenLogFolderCommand, AccountAction::OpenLogFolder,
     AccountAction::OpenLogFolder, URL_CHANGE_PWD},
    {"复制诊断信息", kCopyDiagnosticsCommand, AccountAction::CopyDiagnostics,
     AccountAction::CopyDiagnostics, URL_CHANGE_PWD},
};
// After a separator, between the page commands and the diagnostics.
constexpr MenuAction kSignOut{"注销", kSignOutCommand, AccountAction::SignOut,
                              AccountAction::SignOut, URL_CHANGE_PWD};

MenuItem Command(const MenuAction& action) {
    return {MenuItem::Kind::Command, action.text, action.id, {}};
}

std::vector<MenuItem> AccountEntries(const std::vector<std::string>& savedNames) {
    std::vector<MenuItem> entries;
    std::set<std::string> listed;
    // The limit counts positions, not entries, so skipped names use it up too and the highest id
    // is 199.
    const std::size_t count = std::min(savedNames.size(), kMaxMenuAccounts);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = savedNames[i];
        // Skipped names still take up their position: "A", "", "A", "B" gives "A" id 100 and "B"
        // id 103, so the id leads straight back to the right list index.
        if (name.empty() || !listed.insert(name).second) {
            continue;
        }
        entries.push_back(
            {MenuItem::Kind::Command, name, kFirstAccountCommand + static_cast<int>(i), {}});
    }
    return entries;
}

std::optional<AccountCommand> ActionCommand(int id, bool signedIn) {
    for (const MenuAction& action : kMenuActions) {
        if (action.id == id) {
            return AccountCommand{signedIn ? action.signedIn : action.signedOut, action.page, 0};
        }
    }
    for (const MenuAction& action : kDiagnosticsActions) {
        if (action.id == id) {
            // The sign-in state plays no part for these entries, as both of their actions are the
            // same.
            return AccountCommand{action.signedIn, action.page, 0};
        }
    }
    if (id == kSignOut.id) {
        return AccountCommand{kSignOut.signedIn, kSignOut.page, 0};
    }
    return std::nullopt;
}

}  // namespace

std::vector<MenuItem> BuildAccountMenu(const std::vector<std::string>& savedNames) {
    std::vector<MenuItem> menu{
        {MenuItem::Kind::Submenu, "切换用户", 0, AccountEntries(savedNames)}};
    for (const MenuAction& action : kMenuActions) {
        menu.push_back(Command(action));
    }
    menu.push_back({MenuItem::Kind::Separator, "", 0, {}});
    menu.push_back(Command(kSignOut));
    menu.push_back({MenuItem::Kind::Separator, "", 0, {}});
    for (const MenuAction& action : kDiagnosticsActions) {
        menu.push_back(Command(action));
    }
    return menu;
}

AccountCommand DecideAccountCommand(int id, bool signedIn, std::size_t nameCount,
                                    std::size_t tokenCount) {
    // The fixed ids all lie below kFirstAccountCommand, so trying them first cannot hide an
    // account.
    if (const std::optional<AccountCommand> command = ActionCommand(id, signedIn)) {
        return *command;
    }
    // Ids no table knows, such as the submenu's 0, end here as None, which also keeps the
    // subtraction below from going negative before the unsigned cast.
    if (id < kFirstAccountCommand) {
        return {};
    }
    const auto index = static_cast<std::size_t>(id - kFirstAccountCommand);
    // Id 103 is index 3 and needs at least four names and four tokens. Id 200 gives index 100 and
    // is refused, however long the lists are.
    if (index >= kMaxMenuAccounts || index >= nameCount || index >= tokenCount) {
        return {};
    }
    return {AccountAction::SwitchAccount, URL_CHANGE_PWD, index};
}

}  // namespace session
