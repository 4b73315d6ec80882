#include "session/AccountMenu.h"

#include <algorithm>
#include <set>

namespace session {
namespace {

MenuItem Command(const char* text, int id) {
    return {MenuItem::Kind::Command, text, id, {}};
}

std::vector<MenuItem> AccountEntries(const std::vector<std::string>& savedNames) {
    std::vector<MenuItem> entries;
    std::set<std::string> listed;
    const std::size_t count = std::min(savedNames.size(), kMaxMenuAccounts);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = savedNames[i];
        if (name.empty() || !listed.insert(name).second) {
            continue;
        }
        entries.push_back(
            {MenuItem::Kind::Command, name, kFirstAccountCommand + static_cast<int>(i), {}});
    }
    return entries;
}

AccountCommand PageCommand(URL_TYPE page, bool signedIn, AccountAction signedInAction) {
    return {signedIn ? signedInAction : AccountAction::JumpPage, page, 0};
}

}  // namespace

std::vector<MenuItem> BuildAccountMenu(const std::vector<std::string>& savedNames) {
    return {
        {MenuItem::Kind::Submenu, "切换用户", 0, AccountEntries(savedNames)},
        Command("添加账号", kAddAccountCommand),
        Command("修改密码", kChangePasswordCommand),
        Command("上传头像", kUploadAvatarCommand),
        Command("助手特权帮助", kPrivilegeHelpCommand),
        {MenuItem::Kind::Separator, "", 0, {}},
        Command("注销", kSignOutCommand),
        {MenuItem::Kind::Separator, "", 0, {}},
        Command("打开日志文件夹", kOpenLogFolderCommand),
        Command("复制诊断信息", kCopyDiagnosticsCommand),
    };
}

AccountCommand DecideAccountCommand(int id, bool signedIn, std::size_t nameCount,
                                    std::size_t tokenCount) {
    switch (id) {
        case kAddAccountCommand:
            return {AccountAction::AddAccount, URL_CHANGE_PWD, 0};
        case kChangePasswordCommand:
            return PageCommand(URL_CHANGE_PWD, signedIn, AccountAction::OpenPage);
        case kUploadAvatarCommand:
            return PageCommand(URL_CHANGE_FACE_LOG, signedIn, AccountAction::OpenPage);
        case kPrivilegeHelpCommand:
            return PageCommand(URL_PRIVILE_HELP, signedIn, AccountAction::PrivilegeDialog);
        case kSignOutCommand:
            return {AccountAction::SignOut, URL_CHANGE_PWD, 0};
        case kOpenLogFolderCommand:
            return {AccountAction::OpenLogFolder, URL_CHANGE_PWD, 0};
        case kCopyDiagnosticsCommand:
            return {AccountAction::CopyDiagnostics, URL_CHANGE_PWD, 0};
        default:
            break;
    }
    if (id < kFirstAccountCommand) {
        return {};
    }
    const auto index = static_cast<std::size_t>(id - kFirstAccountCommand);
    if (index >= kMaxMenuAccounts || index >= nameCount || index >= tokenCount) {
        return {};
    }
    return {AccountAction::SwitchAccount, URL_CHANGE_PWD, index};
}

}  // namespace session
