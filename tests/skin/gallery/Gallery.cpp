/*
 * Builds one fixed window that shows the skin widgets side by side in their different looks. The
 * constructor places everything by hand: each Add function receives the corner of its block,
 * writes a caption there and puts the samples below it, using the small helpers at the top. Looks
 * that last, such as disabled or held down, are set at once. Looks that need a window on screen
 * are stored as functions in states_, and the moving pictures in animations_. ShowStates then runs
 * both lists, so it must be called after the window is shown and active.
 */
#include "Gallery.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>

#include "Previews.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CHyperLink.h"
#include "ui/skin/CImageButton.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/skin/LabelFormat.h"
#include "ui/skin/SkinFiles.h"

namespace {

// The same grey is the key colour of the picture pairs, the face of their buttons and the
// background of labels beside them. Change it in one role only and the keyed-out parts no longer
// blend in.
const QColor kKey(244, 244, 244);

// A file that cannot be read gives a null image and no message, so a missing picture shows up only
// as an empty place in the window.
QImage Load(const QString& path) {
    return QImage(skin::ProgramFile(path));
}

// Cuts a part out of a window picture and shows it unscaled in a label of the same size. Widgets
// made with this label as parent are placed relative to the corner of the part, not of the
// gallery.
QLabel* Backdrop(QWidget* parent, const QString& file, QRect part, QPoint at) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(Load(file).copy(part)));
    label->setGeometry(QRect(at, part.size()));
    return label;
}

// Changes one role in a copy of the widget's palette, so its other colours stay as they were.
void SetFace(QWidget* widget, QColor face) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Button, face);
    widget->setPalette(palette);
}

// A skinned button from its picture pair, as the main window and the dialogs set them up.
CButtonST* PictureButton(QWidget* parent, QRect place, const QString& name) {
    auto* button = new CButtonST(parent);
    button->setGeometry(place);
    // The hover picture comes first and the normal one second, each followed by its key colour.
    // Swapped arguments would still compile and show the button pointed at while it is at rest.
    button->SetPictures(Load("Pic/" + name + "-划过状态.jpg"), kKey,
                        Load("Pic/" + name + "-正常状态.jpg"), kKey);
    button->SetDrawEdgeOnHover(false);
    button->SetGreyWhenDisabled(false);
    SetFace(button, kKey);
    return button;
}

CLabel* StyledLabel(QWidget* parent, const QString& text, QRect place, int points, QColor colour,
                    QColor background, bool bold = true) {
    auto* label = new CLabel(text, parent);
    label->setGeometry(place);
    // The setters return the label, which lets the calls be chained. The function itself returns a
    // pointer, so a caller can go on to set a text style.
    label->SetFace("微软雅黑").SetPointSize(points).SetBold(bold);
    label->SetTextColour(colour).SetBackground(background);
    return label;
}

// The picture is centred and never scaled. One larger than its place loses the same amount on
// opposite sides.
QLabel* Picture(QWidget* parent, const QString& file, QRect place) {
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(Load(file)));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(place);
    return label;
}

// Sends the widget a made-up mouse move without touching the real pointer, so several widgets can
// look pointed at together. No button is reported as held, because a move with a held button does
// not start a hover. sendEvent delivers the event before it returns and does not take ownership,
// so a local event is enough.
void Hover(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void Hover(QWidget* widget) {
    Hover(widget, widget->rect().center());
}

// Loads the file but does not start it: Draw is left to the caller, who calls it directly or puts
// the picture in animations_.
CPictureEx* Animation(QWidget* parent, const QString& file, QPoint at) {
    auto* picture = new CPictureEx(parent);
    picture->move(at);
    picture->Load(skin::ProgramFile(file));
    return picture;
}

}  // namespace

Gallery::Gallery(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Orvix skin gallery"));
    // The blocks have fixed positions and no layout moves them, so the window cannot be resized.
    // The width follows from the header strips: 420 + 840 leaves a margin of 10.
    setFixedSize(1270, 790);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(236, 239, 242));
    setPalette(palette);
    setAutoFillBackground(true);
    AddLoginMock({10, 10});
    AddHeaders({420, 10});
    AddButtonRow({420, 300});
    AddLabelRow({420, 388});
    AddPictureRow({420, 506});
    // This block is added last, so its stored state, which opens a list, runs after the hover
    // moves of the other blocks.
    AddComboRow({420, 640});

    Caption(QStringLiteral("on-screen keyboard strips (res/bitmap177-181)"), {10, 346});
    (new KeyboardPreview(this))->move(10, 366);
    Caption(QStringLiteral("notice window skin (res/bitmap155)"), {10, 500});
    (new NoticePreview(this))->move(10, 520);
}

QWidget* Gallery::Caption(const QString& text, QPoint at) {
    auto* label = new QLabel(text, this);
    QFont font = label->font();
    // A size in pixels keeps the captions the same height at other font resolutions, which the
    // fixed spacing between the blocks relies on.
    font.setPixelSize(11);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(110, 118, 126);"));
    label->move(at);
    // No layout sizes this label, so it has to take its size from the text, and only after the
    // font is set.
    label->adjustSize();
    return label;
}

void Gallery::AddLoginMock(QPoint at) {
    Caption(QStringLiteral("Login.png with CAccountsCtrl, CSkinEditEx, CImageButton, CButtonST"),
            at);
    QLabel* dialog = Backdrop(this, "Login.png", {0, 0, 400, 300}, at + QPoint(0, 18));
    auto* close = PictureButton(dialog, {360, 0, 40, 22}, "窗口按钮-关闭按钮");
    // The stored function keeps a bare pointer. That holds because the button belongs to the
    // gallery through its parents and lives as long as the window does.
    states_ << [close] { Hover(close); };
    auto* accounts = new CAccountsCtrl(dialog);
    accounts->setGeometry(95, 137, 206, 24);
    accounts->SetFrameOption(false);
    accounts->SetHighlightFrame(false);
    // Sorting is switched on before the names are added. The index selected below is a position in
    // the control's own list, which need not follow the order of the AddString calls.
    accounts->SetSorted(true);
    for (const char* name : {"orvix_player", "blue_sky", "夜雨声烦"}) {
        accounts->AddString(QString::fromUtf8(name));
    }
    accounts->setCurrentIndex(1);
    auto* password = new CSkinEditEx(dialog);
    password->setEchoMode(QLineEdit::Password);
    password->setGeometry(100, 178, 176, 16);
    password->setText(QStringLiteral("********"));
    (new QCheckBox(dialog))->setGeometry(90, 215, 14, 16);
    auto* automatic = new QCheckBox(dialog);
    automatic->setGeometry(236, 215, 14, 16);
    automatic->setChecked(true);
    auto* signIn = new CImageButton(dialog);
    signIn->setGeometry(90, 241, 209, 33);
    signIn->SetToolTipText(QStringLiteral("登录"));
}

// Shows the top strip of the main window twice, signed out above and signed in below.
void Gallery::AddHeaders(QPoint at) {
    Caption(QStringLiteral(
                "title.png, signed out: CButtonST pairs (close and 充值 pointed at), CLabel"),
            at);
    // The part starts at 0,0 of the picture, so the positions of the widgets on it are also
    // positions in the full picture.
    QLabel* out = Backdrop(this, "title.png", {0, 0, 840, 119}, at + QPoint(0, 18));
    StyledLabel(out, QStringLiteral("Orvix助手V1.0.0.0版"), {16, 8, 170, 20}, 9,
                QColor(248, 248, 248), QColor(29, 160, 227));
    PictureButton(out, {760, 0, 40, 23}, "窗口按钮-最小化按钮");
    auto* close = PictureButton(out, {800, 0, 40, 23}, "窗口按钮-关闭按钮");
    PictureButton(out, {105, 36, 124, 30}, "主界面登陆按钮");
    PictureButton(out, {285, 92, 190, 22}, "快速注册");
    auto* recharge = PictureButton(out, {693, 90, 36, 22}, "导航按钮-充值");
    PictureButton(out, {742, 90, 36, 22}, "导航按钮-兑换");
    PictureButton(out, {791, 90, 36, 21}, "导航按钮-论坛");
    auto* avatar = new CButtonST(out);
    avatar->setGeometry(19, 33, 70, 76);
    avatar->SetPictures(Load("Pic/defaultFacelogo.jpg"), Qt::white);
    avatar->SetDrawEdgeOnHover(false);
    SetFace(avatar, Qt::white);
    StyledLabel(out, QStringLiteral("助手特权："), {110, 91, 75, 17}, 10, QColor(120, 120, 120),
                kKey);
    // Both buttons are shown pointed at together, which a real pointer could not do.
    states_ << [close, recharge] {
        Hover(close);
        Hover(recharge);
    };

    Caption(QStringLiteral(
                "bklogin.png, signed in: name, menu button (pointed at), level pictures, balances"),
            at + QPoint(0, 140));
    // The first strip runs from 18 to 137 below the block's corner, so the second caption fits at
    // 140 and its strip at 158. That one ends at 277, just above the button row.
    QLabel* in = Backdrop(this, "bklogin.png", {0, 0, 840, 119}, at + QPoint(0, 158));
    StyledLabel(in, QStringLiteral("Orvix助手V1.0.0.0版"), {16, 8, 170, 20}, 9,
                QColor(248, 248, 248), QColor(29, 160, 227));
    PictureButton(in, {760, 0, 40, 23}, "窗口按钮-最小化按钮");
    PictureButton(in, {800, 0, 40, 23}, "窗口按钮-关闭按钮");
    StyledLabel(in, QStringLiteral("orvix_player"), {103, 30, 105, 21}, 10, Qt::white,
                QColor(29, 160, 227));
    auto* menu = PictureButton(in, {236, 26, 20, 26}, "帐号下拉按钮");
    // The level is put together from separate pictures that touch: the first is 14 wide, so the
    // next starts at 102 + 14 = 116 and the one after at 116 + 7 = 123.
    Picture(in, "Pic/level/数字_01.jpg", {102, 59, 14, 9});
    Picture(in, "Pic/level/数字_02.jpg", {116, 59, 7, 9});
    Picture(in, "Pic/level/数字_04.jpg", {123, 59, 7, 9});
    Picture(in, "Pic/level/经验条背景.jpg", {135, 59, 113, 10});
    // The width of this place sets how much of the bar is seen. The picture is 98 wide, so 64
    // pixels of its middle show, with 17 cut off at each end. It lies one pixel below the top of
    // its background, which is 10 high to its 8.
    Picture(in, "Pic/level/经验条.jpg", {140, 60, 64, 8});
    auto* face = new CButtonST(in);
    face->setGeometry(19, 33, 70, 76);
    face->SetPictures(Load("Pic/defaultFacelogo.jpg"), Qt::white);
    face->SetDrawEdgeOnHover(false);
    SetFace(face, Qt::white);
    // The text style is set after the label is built. With kStyleCenterImage a single line sits in
    // the vertical middle of the 23-pixel row, in line with the numbers next to it.
    StyledLabel(in, QStringLiteral("Orvix币："), {100, 92, 62, 23}, 10, QColor(120, 120, 120), kKey)
        ->SetTextStyle(skin::kStyleLeftNoWordWrap | skin::kStyleCenterImage);
    StyledLabel(in, QStringLiteral("1,280"), {160, 92, 42, 23}, 10, QColor(40, 165, 219), kKey)
        ->SetTextStyle(skin::kStyleCenterImage);
    StyledLabel(in, QStringLiteral("积分："), {204, 92, 42, 23}, 10, QColor(120, 120, 120), kKey)
        ->SetTextStyle(skin::kStyleCenterImage);
    StyledLabel(in, QStringLiteral("356"), {244, 92, 38, 23}, 10, QColor(40, 165, 219), kKey)
        ->SetTextStyle(skin::kStyleCenterImage);
    PictureButton(in, {285, 96, 13, 15}, "积分提示文字");
    PictureButton(in, {693, 90, 36, 22}, "导航按钮-充值");
    auto* exchange = PictureButton(in, {742, 90, 36, 22}, "导航按钮-兑换");
    // Holding the button down in code keeps the pressed look, since no mouse release follows to
    // end it.
    exchange->setDown(true);
    PictureButton(in, {791, 90, 36, 21}, "导航按钮-论坛");
    states_ << [menu] { Hover(menu); };
}

void Gallery::AddButtonRow(QPoint at) {
    Caption(
        QStringLiteral("CButtonST: normal, pointed at (raised edge), pressed (sunken), disabled; "
                       "icons 160-162 with a grey normal icon; disabled pictures grey and not"),
        at);
    const QString texts[] = {"正常", "划过", "按下", "禁用"};
    CButtonST* buttons[4];
    // Each button is 78 wide in steps of 86. The four take 4 * 86 = 344, and the icons start at
    // 360.
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new CButtonST(this);
        buttons[i]->setText(texts[i]);
        buttons[i]->setGeometry(at.x() + i * 86, at.y() + 22, 78, 30);
    }
    buttons[2]->setDown(true);
    buttons[3]->setEnabled(false);
    CButtonST* hovered = buttons[1];
    int x = at.x() + 360;
    CButtonST* iconHover = nullptr;
    for (const int id : {160, 161, 162}) {
        for (const bool grey : {false, true}) {
            auto* icon = new CButtonST(this);
            icon->setGeometry(x, at.y() + 22, 30, 30);
            const QImage image(skin::ResourceFile(skin::ResourceKind::Icon, id));
            // The tag type picks the overload that makes the normal icon a grey version of the
            // hover icon. Without it the one image is all the button gets.
            grey ? icon->SetIcons(image, CButtonST::GreyFromHover{}) : icon->SetIcons(image);
            // Remembers the grey button of icon 161 and leaves the pointer alone in the other
            // rounds. If the numbers in the loop change, this test must still match one of them,
            // because the stored function uses the pointer without checking it.
            iconHover = (id == 161 && grey) ? icon : iconHover;
            x += 34;
        }
    }
    x += 16;
    for (const bool grey : {true, false}) {
        auto* button = PictureButton(this, {x, at.y() + 25, 124, 30}, "主界面登陆按钮");
        // PictureButton has switched greying off, so the choice must be made again after it
        // returns. The pair shows the same disabled picture greyed and ungreyed.
        button->SetGreyWhenDisabled(grey);
        button->setEnabled(false);
        x += 132;
    }
    states_ << [hovered, iconHover] {
        Hover(hovered);
        Hover(iconHover);
    };
}

void Gallery::AddLabelRow(QPoint at) {
    Caption(
        QStringLiteral("CLabel: left with wrap, centred, right, centre-image (one line / \\r\\n), "
                       "default face; CHyperLink: plain and pointed at"),
        at);
    struct Sample {
        const char* text;
        std::uint32_t style;
        QColor background;
    };
    const Sample samples[] = {
        {"左对齐的文字会自动换行显示", 0, QColor(255, 251, 220)},
        {"居中文字", skin::kStyleCenter, QColor(232, 245, 252)},
        {"右对齐", skin::kStyleRight, QColor(244, 244, 244)},
        {"单行垂直居中", skin::kStyleCenter | skin::kStyleCenterImage, QColor(29, 160, 227)},
        {"两行文字\r\n只水平居中", skin::kStyleCenter | skin::kStyleCenterImage,
         QColor(245, 245, 245)},
        {"系统按钮底色", 0, QColor()},
    };
    int x = at.x();
    for (const Sample& s : samples) {
        auto* label = new CLabel(QString::fromUtf8(s.text), this);
        label->setGeometry(x, at.y() + 22, 128, 44);
        label->SetTextStyle(s.style);
        // An invalid colour in the table means that SetBackground is not called, which leaves the
        // label its default face.
        if (s.background.isValid()) {
            label->SetBackground(s.background);
        }
        // The blue sample is recognised by its colour, so a new blue in the table has to be
        // changed here too, or its text turns dark.
        label->SetTextColour(s.background == QColor(29, 160, 227) ? Qt::white : QColor(51, 51, 51));
        x += 136;
    }
    auto* plain = new CHyperLink(QStringLiteral("5秒快速注册，获得专属特权"), this);
    plain->move(at + QPoint(0, 76));
    plain->SetLinkColour(QColor(120, 120, 120));
    plain->SetHoverColour(QColor(0, 160, 229));
    // Attach comes after the position and the colours for each link. The third link sets no
    // colours and so shows the control's defaults.
    plain->Attach();
    auto* pointed = new CHyperLink(QStringLiteral("5秒快速注册，获得专属特权"), this);
    pointed->move(at + QPoint(220, 76));
    pointed->SetLinkColour(QColor(120, 120, 120));
    pointed->SetHoverColour(QColor(0, 160, 229));
    pointed->Attach();
    FreezeTimers(pointed);
    auto* classic = new CHyperLink(QStringLiteral("http://portal.orvix.example/"), this);
    classic->move(at + QPoint(440, 76));
    classic->Attach();
    states_ << [pointed] { Hover(pointed); };
}

void Gallery::AddPictureRow(QPoint at) {
    Caption(QStringLiteral("CPictureEx playing: 正在登陆.gif, switch.gif on the register button, "
                           "正在切换帐号.gif, Loading.gif (middle part); marks as still JPEGs"),
            at);
    const int y = at.y() + 22;
    // The pictures in animations_ start only in ShowStates.
    animations_ << Animation(this, "Pic/正在登陆.gif", {at.x(), y});
    // Only the button area is cut from the register picture. The animation on it is 28 high and
    // starts at 4, which leaves 4 pixels free above and below in the height of 36.
    QLabel* registerButton = Backdrop(this, "register.png", {95, 276, 210, 36}, {at.x() + 220, y});
    animations_ << Animation(registerButton, "Pic/switch.gif", {20, 4});
    animations_ << Animation(this, "Pic/正在切换帐号.gif", {at.x() + 440, y + 6});
    auto* window = new QWidget(this);
    window->setGeometry(at.x() + 650, y - 8, 150, 100);
    // A plain child widget does not paint a background of its own. This fills it with the window
    // colour it inherits from the gallery.
    window->setAutoFillBackground(true);
    // A child is clipped to its parent, so the negative position chooses what is seen: x from 225
    // to 375 and y from 228 to 328 of a picture 599 by 597.
    animations_ << Animation(window, "Pic/Loading.gif", {-225, -228});
    const char* marks[] = {"Pic/注册窗口判断状态-正确.jpg", "Pic/注册窗口判断状态-错误.jpg"};
    for (int i = 0; i < 2; ++i) {
        // The marks are still pictures, drawn once here and kept out of animations_.
        Animation(this, QString::fromUtf8(marks[i]), {at.x() + 808 + i * 20, y + 10})->Draw();
    }
}

void Gallery::AddComboRow(QPoint at) {
    Caption(QStringLiteral("CAccountsCtrl: normal, highlight frame, button pointed at, disabled, "
                           "frame option off, list open; CSkinEdit and CSkinEditEx"),
            at);
    // The order of the names matters, because the lines after the loop set each look by its index
    // in this array.
    const char* names[] = {"normal", "highlight", "pointed at", "disabled", "frame off", "dropped"};
    CAccountsCtrl* combos[6];
    for (int i = 0; i < 6; ++i) {
        combos[i] = new CAccountsCtrl(this);
        combos[i]->setGeometry(at.x() + i * 140, at.y() + 22, 130, 24);
        combos[i]->AddString(QString::fromUtf8(names[i]));
        combos[i]->AddString(QStringLiteral("orvix_player"));
        combos[i]->AddString(QStringLiteral("夜雨声烦"));
        combos[i]->setCurrentIndex(0);
    }
    combos[1]->SetHighlightFrame(true);
    combos[3]->setEnabled(false);
    combos[4]->SetFrameOption(false);
    FreezeTimers(combos[2]);
    CAccountsCtrl* pointed = combos[2];
    CAccountsCtrl* dropped = combos[5];
    states_ << [pointed, dropped] {
        // The pointer goes near the right end, since the centre would miss the drop button. With a
        // button 22 wide, as in the combo tests, the hit area of a control 130 wide runs from x
        // 107 to 129, and 130 - 10 = 120 lies inside.
        Hover(pointed, {pointed->width() - 10, 12});
        // The list opens as a popup placed by the control's position on the screen, so it has to
        // wait until the window is shown.
        dropped->showPopup();
    };
    auto* edit = new CSkinEdit(this);
    edit->setGeometry(at.x(), at.y() + 64, 160, 24);
    edit->setText(QStringLiteral("CSkinEdit"));
    auto* disabled = new CSkinEdit(this);
    disabled->setGeometry(at.x() + 170, at.y() + 64, 160, 24);
    disabled->setText(QStringLiteral("CSkinEdit 禁用"));
    disabled->setEnabled(false);
    auto* plain = new CSkinEditEx(this);
    plain->setGeometry(at.x() + 340, at.y() + 64, 160, 24);
    plain->setText(QStringLiteral("CSkinEditEx 无边框"));
}

// Runs the stored states in the order the blocks were added, then starts the animations. A hover
// does not begin while the window is inactive, so a call made too early would leave those samples
// in their normal look.
void Gallery::ShowStates() {
    for (const auto& state : states_) {
        state();
    }
    for (CPictureEx* picture : animations_) {
        picture->Draw();
    }
}
