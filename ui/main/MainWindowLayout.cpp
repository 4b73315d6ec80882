/*
 * Computes the main window's geometry from a table of controls in dialog units. ControlRect finds
 * the entry, converts it to pixels with the template font and then applies the entry's pixel
 * corrections. WindowSize converts the whole frame the same way, and ServerColumnArea is derived
 * from both, so a changed table entry for the main page or the first header moves the column too.
 */
#include "ui/main/MainWindowLayout.h"

#include <array>

#include "ui/skin/DialogUnits.h"

namespace mainlayout {
namespace {

struct TemplateControl {
    int id;
    QRect units;          // x, y, width, height in dialog units
    QMargins adjustment;  // pixels added to left, top, right, bottom afterwards
};

// Template 102 with the window's own corrections; skinned buttons change width and height
// (the right and bottom edges move).
constexpr std::array kControls = {
    TemplateControl{IDC_CLOSE, {457, 0, 21, 10}, {0, 0, 3, 4}},
    TemplateControl{IDC_MINIMIZE, {434, 0, 21, 10}, {0, 0, 3, 4}},
    TemplateControl{IDC_SIGN_IN, {60, 19, 70, 16}, {0, 0, 1, 0}},
    TemplateControl{IDC_PAY, {396, 48, 21, 11}, {0, 0, -1, 1}},
    TemplateControl{IDC_EXCHANGE, {424, 48, 20, 11}, {0, 0, 1, 1}},
    TemplateControl{IDC_FORUM, {452, 48, 19, 10}, {0, 0, 3, 2}},
    TemplateControl{IDC_ACCOUNT_MENU, {135, 14, 13, 11}, {0, 0, -3, 5}},
    TemplateControl{IDC_POINTS_HELP, {163, 51, 13, 11}, {0, 0, -10, -6}},
    TemplateControl{IDC_MAIN_PAGE, {0, 61, 342, 315}, {1, 5, 1, 11}},
    TemplateControl{IDC_ACCOUNT_NAME, {59, 16, 60, 11}, {}},
    TemplateControl{IDC_COIN, {81, 50, 24, 8}, {}},
    TemplateControl{IDC_COIN_CAPTION, {57, 49, 24, 12}, {}},
    TemplateControl{IDC_POINTS_CAPTION, {106, 49, 24, 11}, {}},
    TemplateControl{IDC_POINTS, {133, 50, 27, 9}, {}},
    TemplateControl{IDC_QUICK_REGISTER, {163, 49, 109, 12}, {0, 0, -1, -1}},
    TemplateControl{IDC_PRIVILEGE_CAPTION, {58, 49, 43, 8}, {8, -1, 8, 1}},
    TemplateControl{IDC_SERVER_HEADER_TODAY, {347, 65, 131, 12}, {}},
    TemplateControl{IDC_SERVER_HEADER_TOMORROW, {347, 82, 131, 12}, {}},
    TemplateControl{IDC_LEVEL_PLACEHOLDER, {53, 32, 18, 8}, {}},
    TemplateControl{IDC_PRIVILEGE_PLACEHOLDER, {101, 46, 12, 12}, {}},
    TemplateControl{IDC_AVATAR, {10, 17, 41, 43}, {1, 1, -1, -4}},
    TemplateControl{IDC_REGISTER_HINT, {161, 48, 112, 12}, {}},
};

// Each edge moves by its own signed amount, unlike QRect's margin functions, which grow outwards.
// {0, 0, 3, 4} makes a button 3 wider and 4 taller; {1, 5, 1, 11} shifts the page 1 to the right
// at the same width and makes it 6 taller.
QRect Adjusted(const QRect& rect, const QMargins& by) {
    return QRect(QPoint(rect.left() + by.left(), rect.top() + by.top()),
                 QPoint(rect.right() + by.right(), rect.bottom() + by.bottom()));
}

}  // namespace

QSize WindowSize() {
    const QRect frame = DialogRectToPixels(QRect(0, 0, 487, 383), kTemplateFont9);
    return QSize(frame.width() - 12, frame.height());
}

QRect ControlRect(int id) {
    if (id == IDC_TITLE) {
        // Given directly in pixels, with no table entry. QRect's second point lies inside the
        // rectangle, so taking off (1, 1) makes (130, 28) exclusive: 114 by 20 pixels.
        return QRect(QPoint(16, 8), QPoint(130, 28) - QPoint(1, 1));
    }
    for (const TemplateControl& control : kControls) {
        if (control.id == id) {
            return Adjusted(DialogRectToPixels(control.units, kTemplateFont9), control.adjustment);
        }
    }
    return {};
}

QRect ServerColumnArea() {
    const QSize window = WindowSize();
    // right() is the last column inside the page, so the next one is the first free column.
    const int left = ControlRect(IDC_MAIN_PAGE).right() + 1;
    const int top = ControlRect(IDC_SERVER_HEADER_TODAY).top();
    return QRect(left, top, window.width() - left, window.height() - top);
}

}  // namespace mainlayout
