#pragma once

#include <QColor>
#include <QString>

class CLabel;
class QLabel;

// The skin as data: its colours, its face and the paths of its pictures, in one table that every
// panel and dialog reads, so that a look changes here and nowhere else. Picture paths are relative
// to the program's folder, as skin::ProgramFile takes them.
namespace skin::style {

// Colours.
inline const QColor kSkinGrey{244, 244, 244};     // the pictures' own background, and their key
inline const QColor kSkinBlue{29, 160, 227};      // title bar, account name, focus mark, buttons
inline const QColor kSkinBlueDeep{16, 128, 196};  // a pressed button of the launcher's own pages
inline const QColor kCaptionGrey{120, 120, 120};  // captions, hints, secondary texts
inline const QColor kLinkHover{0, 160, 229};      // a link under the mouse
inline const QColor kTitleText{248, 248, 248};    // the window's title on the blue bar
inline const QColor kPanelText{51, 51, 51};       // the launcher's own pages
inline const QColor kMagentaKey{255, 0, 255};     // drawn transparent in icons and the toast
inline const QColor kWhiteKey{255, 255, 255};     // an icon's normal picture's transparent colour
inline const QColor kErrorBackground{255, 251, 220};  // a dialog's status line telling an error
inline const QColor kErrorText{255, 106, 106};
inline const QColor kDisabledFill{213, 213, 0};       // a password field that takes no input
inline const QColor kKeyActiveText{250, 0, 0};        // the keyboard's characters typed now
inline const QColor kKeyInactiveText{125, 125, 125};  // and those a Shift away
inline const QColor kDialogBorder{200, 210, 220};     // the account and settings dialogs' frame
inline const QColor kDialogBody{255, 255, 255};
inline const QColor kNoticeCaption{0, 0, 0};
inline const QColor kNoticeText{12, 78, 124};
inline const QColor kNoticeHoverText{22, 122, 235};

// The skin's face: its captions and the launcher's own pages.
inline constexpr char kFace[] = "微软雅黑";
QString Face();

// Pictures.
inline constexpr char kSignedOutBackground[] = "\\title.png";
inline constexpr char kSignedInBackground[] = "\\bklogin.png";
inline constexpr char kDefaultFace[] = "\\Pic\\defaultFacelogo.jpg";
inline constexpr char kPageLoading[] = "\\Pic\\Loading.gif";
inline constexpr char kSwitchingAccount[] = "\\Pic\\正在切换帐号.gif";
inline constexpr char kSigningIn[] = "\\Pic\\正在登陆.gif";
inline constexpr char kRegistering[] = "\\Pic\\switch.gif";
inline constexpr char kCloseNormal[] = "\\Pic\\窗口按钮-关闭按钮-正常状态.jpg";
inline constexpr char kCloseHover[] = "\\Pic\\窗口按钮-关闭按钮-划过状态.jpg";
inline constexpr char kMarkRight[] = "\\Pic\\注册窗口判断状态-正确.jpg";
inline constexpr char kMarkWrong[] = "\\Pic\\注册窗口判断状态-错误.jpg";
// The account dialogs' backgrounds, beside the program.
inline constexpr char kLoginBackground[] = "Login.png";
inline constexpr char kRegisterBackground[] = "register.png";
inline constexpr char kAddAccountBackground[] = "Adduser.png";
inline constexpr char kSettingsBand[] = "Settings.png";  // the settings dialog's title band

// A picture's file in the program's folder.
QString File(const char* relative);

// A bold caption in the skin's face, caption grey on the skin's grey.
void StyleCaption(CLabel* label, int pointSize);

// The width a label's text takes, with the room its frame keeps beside it.
int TextWidth(const QLabel* label);
// A label keeps its template place but grows to its text where the platform's font is wider than
// the one the template was drawn for.
void FitWidthToText(QLabel* label);

}  // namespace skin::style
