// The main window: its controls, their skin, its views and the order of its initialisation.
#include "ui/main/COrvixDlg.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>

#include "platform/StartupMarks.h"
#include "session/StartReport.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/DiagnosticsActions.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/OfflinePanel.h"
#include "ui/main/ProfileHeader.h"
#include "ui/main/ServerListColumn.h"
#include "ui/main/ServerListController.h"
#include "ui/main/StartupSkin.h"
#include "ui/main/TrayIcon.h"
#include "ui/main/UpgradeController.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CHyperLink.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/EnterKeys.h"
#include "ui/skin/FocusMark.h"
#include "ui/skin/ReadingFocus.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinStyle.h"
#include "ui/web/CExplorer.h"
#include "ui/web/PagePopups.h"
#include "ui/web/WebProfiles.h"

using namespace mainlayout;
namespace style = skin::style;

COrvixDlg::COrvixDlg(CImpIDispatch* dispatch, QWidget* parent, session::PortalClient& portal,
                     std::atomic<bool>* pendingUpdate)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint),
      dispatch_(dispatch),
      portal_(portal),
      pendingUpdate_(pendingUpdate) {
    setAttribute(Qt::WA_QuitOnClose, false);  // hiding to the tray must not end the program
    // A click outside the page (background, header, the window's own buttons, none of which takes
    // the focus) gives the window the keyboard focus: Escape then cancels the dialog, which ends
    // the program as the notification area's "关闭" does. Keys typed in the page stay the page's.
    setFocusPolicy(Qt::ClickFocus);
    SwallowEnterKeys(this);  // a dialog would press its default button, a page submit its form
    OnInitDialog();
    new FocusMark(this);
}

// Tear-down: the icon goes first, then what the window keeps for the next run. Work still out in
// the background, the upgrade question among it, is not waited for; its results are dropped. The
// upgrade worker alone is stopped and waited for: the application reads the pending flag its
// download sets once the window is gone, and a stopped download ends within a second.
COrvixDlg::~COrvixDlg() {
    upgrade_->Stop();
    tray_->Hide();
    servers_->SaveReminders();
}

// Tab and Shift+Tab take the window as it reads: the header row by row, then the page (which
// walks its own links first), then the server column, line by line.
bool COrvixDlg::focusNextPrevChild(bool next) {
    return skin::FocusNextInReadingOrder(this, next);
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
    platform::StartupMark("controls-created");
    upgrade_->Check();
    // The configuration is asked for now and, when nobody signs in automatically, the guest page
    // too (its address needs no answer): both load while the window is built. Until the
    // configuration and the automatic sign-in have answered, the window shows itself signed out
    // and waiting; neither exchange holds it up.
    autoSignIn_ = session::ReadAutoSignInFlag();
    uibase::RunInBackground(
        this,
        [&portal = portal_] {
            session::StartReport::Process().Wait();  // the configuration follows the report
            portal.InitURL();
        },
        [this] {
            platform::StartupMark("configuration-answered");
            OnPagesKnown();
            StartStepDone();
        });
    if (!autoSignIn_) {
        OpenMainPage("", portal_.GetGameServerURL(""));
        startPageOpened_ = true;
    }
    setWindowTitle(QStringLiteral("Orvix助手"));
    setFixedSize(WindowSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    setWindowIcon(QIcon(skin::ResourceFile(skin::ResourceKind::Icon, 128)));

    // The skin goes on before the sign-in, which replaces the default avatar with the player's.
    SkinControls();
    platform::StartupMark("controls-skinned");
    CreatePrivilegeButtons();
    LoadSavedAccounts();
    ShowView(autoSignIn_ ? mainviews::View::AutoSignInPending : mainviews::View::SignedOutAtStart);
    ShowPageLoading();

    startPageWait_.setSingleShot(true);
    connect(&startPageWait_, &QTimer::timeout, this, &COrvixDlg::SettleStartPage);
    AddTrayIcon();
}

void COrvixDlg::CreateControls() {
    header_ = new ProfileHeader(this);
    connect(header_, &ProfileHeader::CommandRequested, this, &COrvixDlg::OnCommand);
    for (const auto& [id, control] : header_->Controls()) {
        controls_[id] = control;
    }
    CButtonST** buttons[] = {&closeButton_,    &minimizeButton_, &signInButton_,       &payButton_,
                             &exchangeButton_, &forumButton_,    &quickRegisterButton_};
    const int ids[] = {IDC_CLOSE,    IDC_MINIMIZE, IDC_SIGN_IN,       IDC_PAY,
                       IDC_EXCHANGE, IDC_FORUM,    IDC_QUICK_REGISTER};
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        const int id = ids[i];
        CButtonST* button = *buttons[i] = AddControl(id, new CButtonST(this));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    }
    privilegeCaption_ = AddControl(IDC_PRIVILEGE_CAPTION, new CLabel(this));
    // The server list's column holds the two headers of the template.
    serverList_ = new ServerListColumn(ServerColumnArea(), ControlRect(IDC_SERVER_HEADER_TODAY),
                                       ControlRect(IDC_SERVER_HEADER_TOMORROW), this);
    controls_[IDC_SERVER_HEADER_TODAY] = serverList_->DayHeader();
    controls_[IDC_SERVER_HEADER_TOMORROW] = serverList_->HourHeader();
    privilegePlaceholder_ = AddControl(IDC_PRIVILEGE_PLACEHOLDER, new QPushButton(this));
    privilegePlaceholder_->hide();  // the privilege icons take its place
    registerHint_ = AddControl(IDC_REGISTER_HINT, new CHyperLink(this));
    registerHint_->hide();
    connect(registerHint_, &CHyperLink::clicked, this, &COrvixDlg::RunRegisterDialog);

    // Signed out until a sign-in says otherwise: the first page keeps nothing.
    QWebEngineProfile* guest = webprofiles::ForAccount("");
    mainPage_ = AddControl(IDC_MAIN_PAGE, new CExplorer(dispatch_, this, guest));
    popups_ = new PagePopups(dispatch_, this);
    popups_->UseProfile(guest);
    connect(mainPage_, &CExplorer::DocumentComplete, this, &COrvixDlg::OnDocumentComplete);
    WatchConnection();

    tray_ = new TrayIcon(this);
    connect(tray_, &TrayIcon::ShowWindowRequested, this, &COrvixDlg::ShowNormal);
    connect(tray_, &TrayIcon::QuitRequested, this, &COrvixDlg::EndSession);
    connect(tray_, &TrayIcon::SettingsRequested, this, &COrvixDlg::RunSettingsDialog);
    connect(tray_, &TrayIcon::OpenLogFolderRequested, this, &diagnostics::OpenLogFolder);
    connect(tray_, &TrayIcon::CopyDiagnosticsRequested, this,
            [this] { diagnostics::CopyDiagnostics(this); });
    CreateFeatures();
}

void COrvixDlg::SkinControls() {
    titleLabel_ = AddControl(IDC_TITLE, new CLabel(this));
    titleLabel_->SetBold(true).SetFace(style::Face()).SetPointSize(9);
    titleLabel_->SetTextColour(style::kTitleText).SetBackground(style::kSkinBlue);
    titleLabel_->setText(QStringLiteral("Orvix助手V%1版").arg(ORVIX_VERSION));
    style::FitWidthToText(titleLabel_);
    titleLabel_->show();

    for (const startupskin::ButtonPictures& pictures : startupskin::kWindowButtons) {
        startupskin::SkinButton(static_cast<CButtonST*>(Control(pictures.id)), pictures);
    }
    quickRegisterButton_->SetDrawEdgeOnHover(false);
    header_->Skin();

    style::StyleCaption(privilegeCaption_, 10);
    privilegeCaption_->setText(QStringLiteral("助手特权："));
    style::FitWidthToText(privilegeCaption_);

    registerHint_->SetLinkColour(style::kCaptionGrey);
    registerHint_->SetHoverColour(style::kLinkHover);
    registerHint_->setText(QStringLiteral("5秒快速注册，获得专属特权"));
    signedOutBackground_ = skin::LoadPicture(style::File(style::kSignedOutBackground));
}

// One table says what each view shows; the window and its header hold the parts.
void COrvixDlg::ShowView(mainviews::View view) {
    using mainviews::Part;
    const std::pair<Part, QWidget*> own[] = {{Part::SignIn, signInButton_},
                                             {Part::QuickRegister, quickRegisterButton_},
                                             {Part::PrivilegeCaption, privilegeCaption_},
                                             {Part::RegisterHint, registerHint_}};
    for (std::size_t i = 0; i < mainviews::kPartCount; ++i) {
        const auto part = static_cast<Part>(i);
        const mainviews::Shown shown = mainviews::ShownIn(view, part);
        if (shown == mainviews::Shown::Keep) {
            continue;
        }
        std::vector<QWidget*> widgets = header_->Widgets(part);
        for (const auto& [ownPart, widget] : own) {
            if (ownPart == part) {
                widgets.push_back(widget);
            }
        }
        for (QWidget* widget : widgets) {
            widget->setVisible(shown == mainviews::Shown::Show);
        }
    }
}

void COrvixDlg::ShowPageLoading() {
    if (pageLoadingAnimation_ == nullptr) {
        pageLoadingAnimation_ = AddControl(IDC_PAGE_LOADING, new CPictureEx(this));
        pageLoadingAnimation_->setGeometry(mainPage_->geometry());
        loadingTurns_.setSingleShot(true);
        loadingTurns_.setInterval(kLoadingTurnsAfterMs);
        connect(&loadingTurns_, &QTimer::timeout, pageLoadingAnimation_, &CPictureEx::Draw);
    }
    pageLoadingAnimation_->show();
    pageLoadingAnimation_->raise();
    pageLoadingAnimation_->Load(style::File(style::kPageLoading));
    pageLoadingAnimation_->DrawFirstFrame();
    loadingTurns_.start();
    if (IsOfflineShown()) {
        offline_->raise();  // the offline page tells the player more while an attempt runs
    }
}

// A page that failed to load ends the animation too: the player would otherwise watch it for ever.
void COrvixDlg::OnDocumentComplete(bool complete) {
    SettleStartPage();
    if (complete) {
        OnPageReached();
    } else if (IsOfflineShown()) {
        ShowOffline();  // an attempt that ended without a page must not leave the panel waiting
    }
    if (pageLoadingAnimation_ != nullptr) {
        loadingTurns_.stop();
        pageLoadingAnimation_->Unload();
        pageLoadingAnimation_->hide();
    }
}
