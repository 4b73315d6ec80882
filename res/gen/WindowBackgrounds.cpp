// The window backgrounds: the main window signed out and signed in, and the three account
// dialogs with the captions their transparent buttons lie over, and the settings dialog's band.
// Rectangles are client pixels.
#include <vector>

#include "Painting.h"
#include "SkinStyle.h"
#include "Tables.h"

namespace skingen {
namespace {

// Paint has one case per look and no default, so a new look draws nothing until it gets a case
// there.
enum class Look {
    Fill,
    Band,
    Line,
    Text,
    Field,
    Button,
    Link,
    Keyboard,
    Logo,
    Card,
    Face,
};

// One drawing step. The members after rect have defaults, so a plain shape needs only its look and
// rectangle; Paint ignores the members that a look has no use for. The lists below fill these by
// position, so a change in the order of the members changes what every list means.
struct Element {
    Look look;
    QRect rect;
    QString text = {};
    int size = 12;
    bool bold = false;
    QColor colour = style::kText;
    int align = Qt::AlignCenter;
};

// A picture to be drawn: its file name is also its key in the SkinSet, and the elements run from
// back to front.
struct WindowSkin {
    QString file;
    QSize size;
    std::vector<Element> elements;
};

Element Fill(QRect rect, QColor colour) {
    return {Look::Fill, rect, {}, 12, false, colour};
}

// Paint treats this exactly like a Fill. The thickness comes from the rectangle, one pixel wide
// for a vertical line or one pixel high for a horizontal one.
Element Line(QRect rect, QColor colour = style::kLine) {
    return {Look::Line, rect, {}, 12, false, colour};
}

constexpr int kLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRightMiddle = Qt::AlignRight | Qt::AlignVCenter;
// White at 215 of 255, about 84 percent opaque, so some of the band's blue shows through the
// secondary captions.
const QColor kOnBlueSoft(255, 255, 255, 215);

void Paint(QPainter& painter, const Element& e) {
    switch (e.look) {
        case Look::Fill:
        case Look::Line:
            painter.fillRect(e.rect, e.colour);
            break;
        case Look::Band:
            // The bubbles go over the fill, so the order of these two calls matters.
            painter.fillRect(e.rect, style::kBlue);
            DrawBubbles(painter, e.rect);
            break;
        case Look::Text:
            DrawText(painter, e.rect, e.text, style::Font(e.size, e.bold), e.colour, e.align);
            break;
        case Look::Field:
            DrawField(painter, e.rect);
            break;
        case Look::Button:
            // Only the rectangle and text reach the button; the element's size, weight and colour
            // have no effect here.
            DrawPrimaryButton(painter, e.rect, e.text, false);
            break;
        case Look::Link:
            // Links are blue and of normal weight whatever the element says; only its size and
            // alignment count.
            DrawText(painter, e.rect, e.text, style::Font(e.size), style::kBlue, e.align);
            break;
        case Look::Keyboard:
            DrawKeyboardIcon(painter, e.rect, style::kTextSoft);
            break;
        case Look::Logo:
            DrawLogo(painter, e.rect, true);
            break;
        case Look::Card:
            DrawCard(painter, e.rect);
            break;
        case Look::Face:
            // Only the top-left corner is used, so a different width or height in the element does
            // not scale the face.
            DrawDefaultFace(painter, e.rect.topLeft());
            break;
    }
}

QImage Render(const WindowSkin& skin) {
    QImage image = Canvas(skin.size, QImage::Format_RGB32);
    // What no element covers stays white, such as the page area of the main window and the body of
    // the dialogs.
    image.fill(style::kWhite);
    QPainter painter(&image);
    // List order is paint order: a later element covers an earlier one where they overlap.
    for (const Element& element : skin.elements) {
        Paint(painter, element);
    }
    return image;
}

// Header band with the title and the account area, a grey strip with balances and page
// buttons, the page on the left and the server column on the right.
std::vector<Element> MainFrame() {
    // The pieces meet without gaps: the band fills rows 0 to 79, the strip 80 to 118, and the
    // column starts at 119 and ends at 717, since 119 + 599 = 718. The lines lie on the edges of
    // these fills and must follow them. The card spans rows 33 to 108, across both band and strip,
    // so it comes after both.
    return {
        {Look::Band, {0, 0, 840, 80}},  Fill({0, 80, 840, 39}, style::kGrey),
        Line({0, 118, 840, 1}),         Fill({600, 119, 240, 599}, style::kColumn),
        Line({600, 119, 1, 599}),       Line({0, 80, 1, 638}),
        Line({839, 80, 1, 638}),        Line({0, 717, 840, 1}),
        {Look::Card, {16, 33, 76, 76}},
    };
}

// Sign-out hides the avatar button, so the signed-out background carries the default face in
// its place, centred in the button's rectangle as the button draws it.
WindowSkin SignedOut() {
    WindowSkin skin{"title.png", {840, 718}, MainFrame()};
    // The face lies 3 pixels inside the card on each side, (76 - 70) / 2, and must follow the
    // frame, or the card would cover it.
    skin.elements.push_back({Look::Face, {19, 36, 70, 70}});
    skin.elements.push_back({Look::Text,
                             {244, 36, 340, 30},
                             "登录后即可查看等级、积分与专属特权",
                             12,
                             false,
                             kOnBlueSoft,
                             kLeftMiddle});
    return skin;
}

WindowSkin SignedIn() {
    // The frame alone, without the default face and the sign-in prompt, so both main window
    // backgrounds share the same geometry.
    return {"bklogin.png", {840, 718}, MainFrame()};
}

// White body framed in grey below the blue band.
std::vector<Element> DialogFrame(QSize size, int band) {
    // The side lines start below the band. At 400 x 300 with a band of 118 they are 182 pixels
    // high and end in row 299, where the bottom line closes the frame.
    return {
        {Look::Band, {0, 0, size.width(), band}},
        Line({0, band, 1, size.height() - band}, style::kFieldBorder),
        Line({size.width() - 1, band, 1, size.height() - band}, style::kFieldBorder),
        Line({0, size.height() - 1, size.width(), 1}, style::kFieldBorder),
    };
}

void Append(std::vector<Element>& to, std::vector<Element> more) {
    // The new elements go behind those already in the list, so a dialog's captions and fields are
    // painted over its frame.
    to.insert(to.end(), more.begin(), more.end());
}

WindowSkin Login() {
    // The rectangles appended here are absolute, so a change to the band's height does not move
    // them. The keyboard icon follows the password field it sits in: the field covers rows 171 to
    // 200 and the icon 180 to 191, which centres it vertically.
    WindowSkin skin{"Login.png", {400, 300}, DialogFrame({400, 300}, 118)};
    Append(
        skin.elements,
        {
            {Look::Logo, {28, 34, 48, 48}},
            {Look::Text, {90, 32, 260, 28}, "Orvix助手", 22, true, style::kWhite, kLeftMiddle},
            {Look::Text,
             {90, 62, 280, 20},
             "登录账号，畅玩精品网页游戏",
             12,
             false,
             kOnBlueSoft,
             kLeftMiddle},
            {Look::Text, {24, 137, 60, 24}, "账 号", 13, false, style::kText, kRightMiddle},
            {Look::Field, {92, 134, 213, 30}},
            {Look::Text, {24, 174, 60, 24}, "密 码", 13, false, style::kText, kRightMiddle},
            {Look::Field, {92, 171, 213, 30}},
            {Look::Keyboard, {283, 180, 18, 12}},
            {Look::Link, {326, 135, 59, 23}, "注册账号", 12, false, style::kBlue, kLeftMiddle},
            {Look::Link, {326, 176, 59, 23}, "找回密码", 12, false, style::kBlue, kLeftMiddle},
            {Look::Text, {104, 211, 69, 23}, "记住密码", 12, false, style::kTextMuted, kLeftMiddle},
            {Look::Text, {252, 211, 59, 23}, "自动登录", 12, false, style::kTextMuted, kLeftMiddle},
            {Look::Button, {90, 241, 209, 33}, "登 录"},
        });
    return skin;
}

WindowSkin Register() {
    // The 48 pixel logo starts at row 21, which puts its centre at 45, half the band's height;
    // another band height needs a new logo position.
    WindowSkin skin{"register.png", {400, 340}, DialogFrame({400, 340}, 90)};
    Append(
        skin.elements,
        {
            {Look::Logo, {28, 21, 48, 48}},
            {Look::Text, {90, 20, 260, 28}, "注册Orvix账号", 20, true, style::kWhite, kLeftMiddle},
            {Look::Text,
             {90, 48, 280, 20},
             "一个账号，畅玩平台全部游戏",
             12,
             false,
             kOnBlueSoft,
             kLeftMiddle},
            {Look::Text, {8, 111, 76, 26}, "用户名", 13, false, style::kText, kRightMiddle},
            {Look::Field, {90, 108, 222, 32}},
            {Look::Text, {8, 163, 76, 24}, "密码", 13, false, style::kText, kRightMiddle},
            {Look::Field, {90, 160, 222, 30}},
            {Look::Text, {8, 218, 76, 24}, "确认密码", 13, false, style::kText, kRightMiddle},
            {Look::Field, {90, 215, 222, 30}},
            {Look::Button, {95, 280, 210, 28}, "立即注册"},
        });
    return skin;
}

WindowSkin AddUser() {
    // Name and password share one field 63 pixels high. The line at row 93 splits it into two
    // halves of 31 rows, 62 to 92 and 94 to 124, and starts at x 19 to stay inside the field's
    // left edge. The keyboard icon lies in the lower half.
    WindowSkin skin{"Adduser.png", {260, 260}, DialogFrame({260, 260}, 52)};
    Append(
        skin.elements,
        {
            {Look::Logo, {16, 12, 28, 28}},
            {Look::Text, {52, 0, 160, 52}, "添加账号", 16, true, style::kWhite, kLeftMiddle},
            {Look::Field, {18, 62, 213, 63}},
            Line({19, 93, 211, 1}),
            {Look::Keyboard, {210, 104, 18, 12}},
            {Look::Text, {37, 137, 63, 23}, "记住密码", 12, false, style::kTextMuted, kLeftMiddle},
            {Look::Text, {180, 137, 62, 23}, "自动登录", 12, false, style::kTextMuted, kLeftMiddle},
            {Look::Button, {26, 172, 209, 34}, "登 录"},
            {Look::Link, {36, 228, 75, 18}, "注册账号"},
            Line({129, 231, 1, 12}),
            {Look::Link, {144, 228, 75, 18}, "找回密码"},
        });
    return skin;
}

// The settings dialog's title band; the dialog paints its body below, as tall as its groups need.
WindowSkin SettingsBand() {
    // Logo and title use the same rectangles as in AddUser, so both headers line up; only the
    // width differs.
    return {"Settings.png",
            {400, 52},
            {
                {Look::Band, {0, 0, 400, 52}},
                {Look::Logo, {16, 12, 28, 28}},
                {Look::Text, {52, 0, 160, 52}, "设置", 16, true, style::kWhite, kLeftMiddle},
            }};
}

}  // namespace

void AddWindowBackgrounds(SkinSet& skin) {
    for (const WindowSkin& window :
         {SignedOut(), SignedIn(), Login(), Register(), AddUser(), SettingsBand()}) {
        // The bare file name is the key that SkinSet::Image and Crop look up, and Image ends the
        // program on an unknown one, so a renamed background must be renamed wherever it is looked
        // up too.
        skin.Add(window.file, Render(window));
    }
}

}  // namespace skingen
