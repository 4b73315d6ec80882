#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "api/RequestTypes.h"

namespace session {

// Command ids of the account menu.
inline constexpr int kAddAccountCommand = 20;
inline constexpr int kChangePasswordCommand = 30;
inline constexpr int kUploadAvatarCommand = 40;
inline constexpr int kPrivilegeHelpCommand = 50;
inline constexpr int kSignOutCommand = 60;
inline constexpr int kOpenLogFolderCommand = 70;
inline constexpr int kCopyDiagnosticsCommand = 80;
inline constexpr int kSettingsCommand = 90;
// Saved account i has id kFirstAccountCommand + i. Ids from 200 on belong to the server lines, so
// only the first kMaxMenuAccounts positions get an entry.
inline constexpr int kFirstAccountCommand = 100;
inline constexpr std::size_t kMaxMenuAccounts = 100;

// The menu opens at the cursor moved by this much, its top-left corner there.
inline constexpr int kAccountMenuOffsetX = -130;
inline constexpr int kAccountMenuOffsetY = 5;

// The privilege help page's dialog size when signed in.
inline constexpr int kPrivilegeHelpWidth = 600;
inline constexpr int kPrivilegeHelpHeight = 380;

struct MenuItem {
    enum class Kind { Submenu, Command, Separator };
    Kind kind = Kind::Command;
    std::string text;
    int id = 0;                   // commands only
    std::vector<MenuItem> items;  // submenus only
};

// The account menu: "切换用户" with one entry per distinct non-empty saved name (the id of its
// first position), then the page commands, a separator and "注销"; below another separator what
// support asks for, "打开日志文件夹" and "复制诊断信息". Every item is enabled.
std::vector<MenuItem> BuildAccountMenu(const std::vector<std::string>& savedNames);

// What an account-menu command does.
enum class AccountAction {
    None,             // not an account command, or a position that no longer has an account
    AddAccount,       // run the add-account dialog
    OpenPage,         // open GetSpecURL(page) with the profile's token (OpenURL)
    JumpPage,         // JumpSpecURL(page) with an empty token
    PrivilegeDialog,  // the privilege page dialog: GetSpecURL(page), the token, 600 x 380
    SignOut,
    SwitchAccount,  // switch to the saved account at `account`
    OpenLogFolder,
    CopyDiagnostics,
    Settings,  // the settings dialog
};

struct AccountCommand {
    AccountAction action = AccountAction::None;
    URL_TYPE page = URL_CHANGE_PWD;  // OpenPage, JumpPage, PrivilegeDialog
    std::size_t account = 0;         // SwitchAccount
};

// The counts are those of savedNames and savedTokens: a switch needs a position both reach.
AccountCommand DecideAccountCommand(int id, bool signedIn, std::size_t nameCount,
                                    std::size_t tokenCount);

}  // namespace session
