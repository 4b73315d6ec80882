// What the main window's buttons, menus and timers do.
#include <QCoreApplication>

#include <algorithm>
#include <utility>

#include "session/AccountMenu.h"
#include "session/MainCommands.h"
#include "session/SettingsChange.h"
#include "ui/account/CDLgAddUser.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CDlgRegister.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/NoticeController.h"
#include "ui/main/PrivilegeController.h"
#include "ui/main/ServerListController.h"
#include "ui/main/SettingsDialog.h"
#include "ui/web/CExplorer.h"
#include "ui/web/PagePopups.h"

using namespace mainlayout;

void COrvixDlg::OnCommand(int id) {
    // Ids from 200 on belong to the server lines, so the menu lists at most 100 accounts.
    const int accounts =
        static_cast<int>(std::min(session_.savedNames().size(), session::kMaxMenuAccounts));
    const maincommands::Route route = maincommands::RouteCommand(id, accounts);
    switch (route.kind) {
        case maincommands::Kind::AccountMenuItem:
            OnAccountCommand(id);
            return;
        case maincommands::Kind::SwitchAccount:
            OnAccountCommand(id);
            break;
        case maincommands::Kind::ServerLine:
            servers_->OnLine(route.index);
            break;
        case maincommands::Kind::HideToTray:
            HideToTray();
            break;
        case maincommands::Kind::Privilege:
            privileges_->Open(route.index);
            break;
        case maincommands::Kind::Button:
            break;
    }
    switch (id) {
        case IDC_MINIMIZE:
            showMinimized();
            break;
        case IDC_SIGN_IN:
            RunLoginDialog();
            break;
        case IDC_ACCOUNT_MENU:
            ShowAccountMenu();
            break;
        case IDC_FORUM:
            OpenPortalPage(URL_BBS);
            break;
        case IDC_EXCHANGE:
            OpenPortalPage(URL_EXCHANGE);
            break;
        case IDC_PAY:
            OpenPortalPage(URL_PAY);
            break;
        case IDC_QUICK_REGISTER:
            RunRegisterDialog();
            break;
        case IDC_POINTS_HELP:
            OpenPointsHelp();
            break;
        case IDC_AVATAR:
            if (IsSignedIn()) {
                OpenPortalPage(URL_CHANGE_FACE_LOG);
            } else {
                RunLoginDialog();
            }
            break;
        default:
            break;
    }
}

// The timers connect to the functions they run; this is their turn by id, as the message ids
// name them.
void COrvixDlg::OnTimer(int timerId) {
    if (timerId == kNoticeTimerId) {
        notices_->OnTimer();
    } else if (timerId == kServerListTimerId) {
        servers_->Refresh();
    }
}

// Signed in, the page opens through the portal with the player's token; signed out, directly.
// Asked for before the addresses are known, the last page asked for opens when they are.
void COrvixDlg::OpenPortalPage(URL_TYPE type, PageToken token) {
    if (!pagesKnown_) {
        pendingPage_ = {type, token};
        return;
    }
    if (IsSignedIn() && token == PageToken::WhenSignedIn) {
        std::string unused;
        portal_.OpenURL(portal_.GetSpecURL(type), session_.token(), unused);
    } else {
        portal_.JumpSpecURL(type, "");
    }
    emit PageOpened(type);
}

void COrvixDlg::OnPagesKnown() {
    pagesKnown_ = true;
    if (const auto pending = std::exchange(pendingPage_, std::nullopt)) {
        OpenPortalPage(pending->first, pending->second);
    }
}

void COrvixDlg::OpenPointsHelp() {
    std::string unused;
    portal_.OpenURL(maincommands::PointsHelpAddress(), session_.token(), unused);
}

void COrvixDlg::CallMainPageFunction(const QString& name, const QString& argument) {
    mainPage_->CallPageFunction(name, argument);
}

void COrvixDlg::RunLoginDialog() {
    CDlgLogin dialog(*this);
    dialog.exec();
}

// An account dialog still open (a page may ask while one shows) gives way to the registration.
void COrvixDlg::RunRegisterDialog() {
    if (openAccountDialog_ != nullptr) {
        openAccountDialog_->close();
    }
    CDlgRegister dialog(*this);
    dialog.exec();
}

void COrvixDlg::RunAddAccountDialog() {
    CDLgAddUser dialog(*this);
    dialog.exec();
}

void COrvixDlg::RunSettingsDialog() {
    if (isHidden() || isMinimized()) {
        ShowNormal();  // from the notification area: the dialog sits over the window
    }
    SettingsDialog dialog(this, session::CurrentSettings());
    connect(&dialog, &SettingsDialog::SettingsChanged, this,
            [](const app::LauncherSettings& before, const app::LauncherSettings& after) {
                session::ChangeSettings(before, after,
                                        QCoreApplication::applicationFilePath().toStdString());
            });
    dialog.move(geometry().center() - dialog.rect().center());
    dialog.exec();
}

// The pages' calls. A privilege page gives way to the sign-in dialogs.
void COrvixDlg::ClosePagePopup() {
    popups_->ClosePagePopup();
}
void COrvixDlg::ShowLoginDialog() {
    popups_->ClosePrivilegePage();
    RunLoginDialog();
}
void COrvixDlg::ShowRegisterDialog() {
    popups_->ClosePrivilegePage();
    RunRegisterDialog();
}
void COrvixDlg::ShowPagePopup(const QString& url, const QString& extra, int width, int height,
                              bool modeless) {
    popups_->ShowPagePopup(url, extra, width, height, modeless);
}
void COrvixDlg::PlayFlash(const QString& movie, const QString& query, int width, int height,
                          int seconds) {
    popups_->PlayFlash(movie, query, width, height, seconds);
}
