#pragma once

#include <string>
#include <vector>

// The login dialog's small decisions, kept apart from its widgets.
namespace account {

// Status texts of the account dialogs.
inline constexpr const char* kEnterNameText = "请输入用户名";
inline constexpr const char* kEnterPasswordText = "请输入密码";
inline constexpr const char* kLoginFailedText = "用户名或密码错误,请重新登录";
inline constexpr const char* kSessionRejectedText =
    "密码已更改或此账号在其它机器登录，请重新输入密码";
// The portal's address is http to another machine: the password is not sent in clear.
inline constexpr const char* kInsecurePortalText = "服务器地址未加密(http)，已拒绝发送密码";

// What the field shows for a remembered account; the control masks it as eight asterisks.
inline constexpr const char* REMEMBERED_PASSWORD_PLACEHOLDER = "*********";

// Remember password and sign in automatically: sign in automatically is never left on while
// remember password is off.
struct SignInChoices {
    bool rememberPassword = false;
    bool autoLogin = false;
};

// The player set or cleared one box with a click on the box itself.
SignInChoices AfterRememberClicked(SignInChoices now);
SignInChoices AfterAutoLoginClicked(SignInChoices now);
// The player clicked a caption: its box toggles first.
SignInChoices AfterRememberCaption(SignInChoices now);
SignInChoices AfterAutoLoginCaption(SignInChoices now);

// The names for the account list: saved names in order, without empty names and without
// repeats (exact comparison).
std::vector<std::string> AccountListNames(const std::vector<std::string>& savedNames);

// How the dialog opens from Orvix.ini.
struct LoginOpening {
    std::string name;     // put into the name field; empty leaves it empty
    bool presetPassword;  // the field shows the remembered-account placeholder
    SignInChoices choices;
};

LoginOpening OpeningFromConfig(const std::string& currentUser, int rememberFlag, int autoLoginFlag);
// The same, read from Orvix.ini: "currentUser", "rememmberPwd" and "autoLogin".
LoginOpening OpeningFromConfigFile();

}  // namespace account
