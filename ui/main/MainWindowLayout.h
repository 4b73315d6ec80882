#pragma once

#include <QRect>
#include <QSize>

// Where every child of the main window sits, in pixels, once the window has made its own
// adjustments to the template (narrower frame, page control and avatar nudged, skinned buttons
// resized around their pictures).
namespace mainlayout {

enum ControlId {
    IDC_CLOSE = 1000,
    IDC_MINIMIZE = 1001,
    IDC_SIGN_IN = 1002,
    IDC_PAY = 1006,
    IDC_EXCHANGE = 1007,
    IDC_FORUM = 1008,
    IDC_ACCOUNT_MENU = 1014,
    IDC_POINTS_HELP = 1015,
    IDC_MAIN_PAGE = 1018,
    IDC_ACCOUNT_NAME = 1019,
    IDC_COIN = 1020,
    IDC_COIN_CAPTION = 1021,
    IDC_POINTS_CAPTION = 1022,
    IDC_POINTS = 1023,
    IDC_QUICK_REGISTER = 1024,
    IDC_PRIVILEGE_CAPTION = 1027,
    IDC_SERVER_HEADER_TODAY = 1036,
    IDC_SERVER_HEADER_TOMORROW = 1037,
    IDC_LEVEL_PLACEHOLDER = 1040,
    IDC_PRIVILEGE_PLACEHOLDER = 1041,
    IDC_AVATAR = 1042,
    IDC_REGISTER_HINT = 1054,
    IDC_TITLE = 12340,
    IDC_PAGE_LOADING = 12355,
};

// Command id of the first server line's button; line k raises this + k.
inline constexpr int kServerLineFirstId = 200;

// The client size after the frame is made 12 pixels narrower.
QSize WindowSize();

// The final rectangle of a template control (or of the title label); empty for an unknown id.
QRect ControlRect(int id);

// The server column: right of the main page, from the list's first header to the bottom.
QRect ServerColumnArea();

}  // namespace mainlayout
