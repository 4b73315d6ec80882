// The main window: its controls, their skin and the order of its initialisation.
#include "ui/main/COrvixDlg.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>

#include "api/CommonUtils.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CHyperLink.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/SkinFiles.h"
#include "ui/web/CExplorer.h"

using namespace mainlayout;

namespace {

const QColor kSkinGrey(244, 244, 244);
const QColor kPortalBlue(29, 160, 227);
const QColor kCaptionGrey(120, 120, 120);

struct ButtonSkin {
    int id;
    const char* normal;
    const char* hover;
};

// The pictures of the skinned buttons, under the program's folder.
const ButtonSkin kButtonSkins[] = {
    {IDC_PAY, "\\Pic\\导航按钮-充值-正常状态.jpg", "\\Pic\\导航按钮-充值-划过状态.jpg"},
    {IDC_EXCHANGE, "\\Pic\\导航按钮-兑换-正常状态.jpg", "\\Pic\\导航按钮-兑换-划过状态.jpg"},
    {IDC_FORUM, "\\Pic\\导航按钮-论坛-正常状态.jpg", "\\Pic\\导航按钮-论坛-划过状态.jpg"},
    {IDC_SIGN_IN, "\\Pic\\主界面登陆按钮-正常状态.jpg", "\\Pic\\主界面登陆按钮-划过状态.jpg"},
    {IDC_CLOSE, "\\Pic\\窗口按钮-关闭按钮-正常状态.jpg", "\\Pic\\窗口按钮-关闭按钮-划过状态.jpg"},
    {IDC_MINIMIZE, "\\Pic\\窗口按钮-最小化按钮-正常状态.jpg",
     "\\Pic\\窗口按钮-最小化按钮-划过状态.jpg"},
    {IDC_POINTS_HELP, "\\Pic\\积分提示文字-正常状态.jpg", "\\Pic\\积分提示文字-划过状态.jpg"},
    {IDC_ACCOUNT_MENU, "\\Pic\\帐号下拉按钮-正常状态.jpg", "\\Pic\\帐号下拉按钮-划过状态.jpg"},
    {IDC_QUICK_REGISTER, "\\Pic\\快速注册-正常状态.jpg", "\\Pic\\快速注册-划过状态.jpg"},
};

constexpr int kLabelIds[] = {IDC_ACCOUNT_NAME,
                             IDC_COIN,
                             IDC_COIN_CAPTION,
                             IDC_POINTS_CAPTION,
                             IDC_POINTS,
                             IDC_PRIVILEGE_CAPTION,
                             IDC_SERVER_HEADER_TODAY,
                             IDC_SERVER_HEADER_TOMORROW,
                             IDC_LEVEL_PLACEHOLDER};

// Labels keep their template place but grow to their text where the platform's font is wider
// than the one the template was drawn for.
void FitWidthToText(CLabel* label) {
    const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 4;
    if (needed > label->width()) {
        label->resize(needed, label->height());
    }
}

}  // namespace

COrvixDlg::COrvixDlg(CImpIDispatch* dispatch, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint),
      dispatch_(dispatch) {
    setAttribute(Qt::WA_QuitOnClose, false);  // hiding to the tray must not end the program
    OnInitDialog();
}

COrvixDlg::~COrvixDlg() {
    // Tear-down: the icon goes first, then what the window keeps for the next run.
    if (trayIcon_ != nullptr) {
        trayIcon_->hide();
    }
    RefreshServerList();
    SaveReminders();
}

QWidget* COrvixDlg::Control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

template <typename T>
T* COrvixDlg::AddControl(int id, T* control) {
    control->setObjectName(QString::number(id));
    control->setGeometry(ControlRect(id));
    controls_[id] = control;
    return control;
}

void COrvixDlg::OnInitDialog() {
    CreateControls();
    CheckForUpgrade();
    setWindowTitle(QStringLiteral("Orvix助手"));
    setFixedSize(WindowSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    setWindowIcon(QIcon(skin::ResourceFile(skin::ResourceKind::Icon, 128)));

    // The skin goes on before the sign-in, which replaces the default avatar with the player's.
    SkinControls();
    CreatePrivilegeButtons();
    LoadSavedAccounts();
    CCommonUtils::InitURL();
    AutoSignIn();

    noticeTimer_.start(kNoticeTimerPeriodMs);
    serverListTimer_.start(kServerListTimerPeriodMs);
    connect(&noticeTimer_, &QTimer::timeout, this, [this] { OnTimer(kNoticeTimerId); });
    connect(&serverListTimer_, &QTimer::timeout, this, [this] { OnTimer(kServerListTimerId); });

    if (!autoSignIn) {
        ShowSignedOutControls();
    }
    AddTrayIcon();
}

void COrvixDlg::CreateControls() {
    for (int id : {IDC_CLOSE, IDC_MINIMIZE, IDC_SIGN_IN, IDC_PAY, IDC_EXCHANGE, IDC_FORUM,
                   IDC_ACCOUNT_MENU, IDC_POINTS_HELP, IDC_QUICK_REGISTER, IDC_AVATAR}) {
        auto* button = AddControl(id, new CButtonST(this));
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    for (int id : kLabelIds) {
        AddControl(id, new CLabel(this));
    }
    // The server list fills its headers when it has lines to show.
    Control(IDC_SERVER_HEADER_TODAY)->hide();
    Control(IDC_SERVER_HEADER_TOMORROW)->hide();
    auto* privilegePlaceholder = AddControl(IDC_PRIVILEGE_PLACEHOLDER, new QPushButton(this));
    privilegePlaceholder->hide();  // the privilege icons take its place
    auto* hint = AddControl(IDC_REGISTER_HINT, new CHyperLink(this));
    hint->hide();

    mainPage_ = AddControl(IDC_MAIN_PAGE, new CExplorer(dispatch_, this));
    connect(mainPage_, &CExplorer::DocumentComplete, this, &COrvixDlg::OnDocumentComplete);

    signedOutBackground_ = LoadBackground(QStringLiteral("title.png"));
    signedInBackground_ = LoadBackground(QStringLiteral("bklogin.png"));
}

void COrvixDlg::SkinControls() {
    titleLabel_ = AddControl(IDC_TITLE, new CLabel(this));
    titleLabel_->SetBold(true).SetFace(QStringLiteral("微软雅黑")).SetPointSize(9);
    titleLabel_->SetTextColour(QColor(248, 248, 248)).SetBackground(kPortalBlue);
    titleLabel_->setText(QStringLiteral("Orvix助手V%1版").arg(ORVIX_VERSION));
    FitWidthToText(titleLabel_);
    titleLabel_->show();

    for (const ButtonSkin& skin : kButtonSkins) {
        auto* button = static_cast<CButtonST*>(Control(skin.id));
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, kSkinGrey);  // the pictures' own background
        button->setPalette(palette);
        button->SetPictures(QImage(skin::ProgramFile(QString::fromUtf8(skin.hover))), kSkinGrey,
                            QImage(skin::ProgramFile(QString::fromUtf8(skin.normal))), kSkinGrey);
    }
    static_cast<CButtonST*>(Control(IDC_QUICK_REGISTER))->SetDrawEdgeOnHover(false);

    const std::pair<int, const char*> captions[] = {{IDC_COIN_CAPTION, "Orvix币："},
                                                    {IDC_POINTS_CAPTION, "积分："},
                                                    {IDC_PRIVILEGE_CAPTION, "助手特权："}};
    for (const auto& [id, text] : captions) {
        auto* caption = static_cast<CLabel*>(Control(id));
        caption->SetBold(true).SetFace(QStringLiteral("微软雅黑")).SetPointSize(10);
        caption->SetTextColour(kCaptionGrey).SetBackground(kSkinGrey);
        caption->setText(QString::fromUtf8(text));
        FitWidthToText(caption);
    }

    auto* hint = static_cast<CHyperLink*>(Control(IDC_REGISTER_HINT));
    hint->SetLinkColour(kCaptionGrey);
    hint->SetHoverColour(QColor(0, 160, 229));
    hint->setText(QStringLiteral("5秒快速注册，获得专属特权"));

    auto* avatar = static_cast<CButtonST*>(Control(IDC_AVATAR));
    const QImage face(skin::ProgramFile(QStringLiteral("\\Pic\\defaultFacelogo.jpg")));
    avatar->SetPictures(face, Qt::white, face, Qt::white);
    avatar->SetDrawEdgeOnHover(false);
}

void COrvixDlg::ShowSignedOutControls() {
    SetControlsVisible(
        {IDC_ACCOUNT_NAME, IDC_ACCOUNT_MENU, IDC_COIN, IDC_POINTS, IDC_LEVEL_PLACEHOLDER,
         IDC_POINTS_HELP, IDC_COIN_CAPTION, IDC_POINTS_CAPTION},
        false);
    Control(IDC_QUICK_REGISTER)->show();
}

void COrvixDlg::SetControlsVisible(std::initializer_list<int> ids, bool visible) {
    for (int id : ids) {
        if (QWidget* control = Control(id)) {
            control->setVisible(visible);
        }
    }
}

QImage COrvixDlg::LoadBackground(const QString& name) const {
    return QImage(skin::ProgramFile(QStringLiteral("\\") + name));
}

void COrvixDlg::ShowPageLoading() {
    if (pageLoadingAnimation_ == nullptr) {
        pageLoadingAnimation_ = AddControl(IDC_PAGE_LOADING, new CPictureEx(this));
        pageLoadingAnimation_->setGeometry(mainPage_->geometry());
    }
    pageLoadingAnimation_->show();
    pageLoadingAnimation_->raise();
    pageLoadingAnimation_->Load(skin::ProgramFile(QStringLiteral("\\Pic\\Loading.gif")));
    pageLoadingAnimation_->Draw();
}

// A page that failed to load ends the animation too: the player would otherwise watch it for ever.
void COrvixDlg::OnDocumentComplete(bool) {
    if (pageLoadingAnimation_ != nullptr) {
        pageLoadingAnimation_->Unload();
        pageLoadingAnimation_->hide();
    }
}
