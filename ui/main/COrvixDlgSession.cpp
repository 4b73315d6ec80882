// The signed-in state: automatic sign-in, the signed-in and signed-out views, the account menu,
// account switches and sign-out.
#include <QCursor>
#include <QMenu>

#include "config/SavedAccounts.h"
#include "session/AccountMenu.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/DiagnosticsActions.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/NoticeController.h"
#include "ui/main/ProfileController.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinStyle.h"
#include "ui/web/CExplorer.h"
#include "ui/web/PagePopups.h"
#include "ui/web/WebProfiles.h"

using namespace mainlayout;

namespace {

constexpr int kSwitchAnimationId = 1234;

void AddMenuItems(QMenu& menu, const std::vector<session::MenuItem>& items) {
    for (const session::MenuItem& item : items) {
        const QString text = QString::fromStdString(item.text);
        switch (item.kind) {
            case session::MenuItem::Kind::Separator:
                menu.addSeparator();
                break;
            case session::MenuItem::Kind::Submenu:
                AddMenuItems(*menu.addMenu(text), item.items);
                break;
            case session::MenuItem::Kind::Command:
                menu.addAction(text)->setData(item.id);
                break;
        }
    }
}

}  // namespace

// Their tokens need the token key, for which the keyring may keep a worker waiting (its unlock
// prompt); the window is built and shown meanwhile.
void COrvixDlg::LoadSavedAccounts() {
    uibase::RunInBackground(
        this, [] { return app::ReadSavedAccounts(); },
        [this](app::SavedAccounts accounts) {
            session_.TakeSavedAccounts(std::move(accounts));
            StartStepDone();
        });
}

void COrvixDlg::StartStepDone() {
    if (--startStepsLeft_ == 0) {
        AutoSignIn();
    }
}

std::string COrvixDlg::GetSavedSession(const std::string& name) const {
    return session_.GetSavedSession(name);
}

bool COrvixDlg::HasSavedSession(const std::string& name) const {
    return session_.HasSavedSession(name);
}

void COrvixDlg::SetSavedSession(const std::string& name, const std::string& token) {
    session_.SetSavedSession(name, token);
}

void COrvixDlg::SignedIn(const std::string& name, const UserProfile& profile) {
    session_.TakeSignIn(name, profile);
    OnSignedIn();
}

void COrvixDlg::SignedInAddedAccount(const std::string& name, const UserProfile& profile) {
    SignedIn(name, profile);
    session_.AddSavedAccount(name, profile.GetSsid());
}

// Runs once the configuration exchange has ended, so that the sign-in follows it on the wire. The
// window shows its signed-out view with the loading animation until the answer is in.
void COrvixDlg::AutoSignIn() {
    autoSignIn_ = session::ReadAutoSignInFlag();
    if (!autoSignIn_) {
        ShowSignedOutView();
        LoadStartContent(startLoads_.SignInSettled());
        emit StartupSignInFinished(false);
        return;
    }
    // The saved token is read on the worker too: opening it may wait for the keyring.
    uibase::RunInBackground(
        this,
        [profile = session_.profile(), &portal = portal_] {
            const session::AutoSignInSettings settings = session::ReadAutoSignInSettings();
            return std::make_pair(settings, session::AutoSignInWork(settings, profile, portal));
        },
        [this](const std::pair<session::AutoSignInSettings, session::SignInOutcome>& done) {
            OnAutoSignInFinished(done.first, done.second);
        });
}

void COrvixDlg::OnAutoSignInFinished(const session::AutoSignInSettings& settings,
                                     const session::SignInOutcome& outcome) {
    // A sign-in by the player while the answer was on its way wins.
    if (outcome.signedIn && !IsSignedIn()) {
        session_.TakeSignIn(settings.currentUser, outcome.profile);
        OnSignedIn();
    } else if (!IsSignedIn()) {
        ShowSignedOutView();
    }
    LoadStartContent(startLoads_.SignInSettled());
    emit StartupSignInFinished(IsSignedIn());
}

void COrvixDlg::SetOpenAccountDialog(QWidget* dialog) {
    openAccountDialog_ = dialog;
    LoadStartContent(startLoads_.DialogOpen(dialog != nullptr));
}

// For the account signed in when the work runs, whoever signed it in: the player's own sign-in
// may have come in between.
void COrvixDlg::LoadStartContent(session::StartLoads::Due due) {
    if (due == session::StartLoads::Due::Nothing) {
        return;
    }
    AfterStartPage([this, due] {
        LoadServerList(IsSignedIn() ? session_.token() : std::string());
        if (due == session::StartLoads::Due::StartContent) {
            PollNotices();
            if (!IsSignedIn()) {
                notices_->LoadAds();
            }
        }
    });
}

// The start of a run without a session: the guest page of the portal.
void COrvixDlg::ShowSignedOutView() {
    ShowView(autoSignIn_ ? mainviews::View::AutoSignInFailed : mainviews::View::SignedOutAtStart);
    if (!std::exchange(startPageOpened_, false)) {
        ShowPageLoading();
        OpenMainPage("", portal_.GetGameServerURL(""));
    }
    AfterStartPage([this] { LoadPrivilegeIcons(""); });
}

void COrvixDlg::AfterStartPage(std::function<void()> work) {
    if (startPageSettled_) {
        work();
        return;
    }
    afterStartPage_.push_back(std::move(work));
    if (!startPageWait_.isActive()) {
        startPageWait_.start(kStartPageWaitMs);
    }
}

void COrvixDlg::SettleStartPage() {
    startPageSettled_ = true;
    startPageWait_.stop();
    for (const auto& work : std::exchange(afterStartPage_, {})) {
        work();
    }
}

void COrvixDlg::OnSignedIn() {
    const std::string token = session_.token();
    session_.RecordSignIn(token);
    profile_->ShowName();
    ShowView(mainviews::View::SignedIn);
    if (signedInBackground_.isNull()) {  // decoded when first needed, off the start-up's path
        signedInBackground_ =
            skin::LoadPicture(skin::style::File(skin::style::kSignedInBackground));
    }
    profile_->ShowProfile();

    LoadPrivilegeIcons(token);
    ShowPageLoading();
    OpenMainPage(currentUserName(), portal_.GetGameServerURL(token));
    update();
}

// Each account's pages live in its own browser session, and the popups the page opens follow it.
void COrvixDlg::OpenMainPage(const std::string& account, const std::string& url) {
    startPageOpened_ = false;  // whatever the start asked for is replaced
    QWebEngineProfile* profile = webprofiles::ForAccount(account);
    mainPage_->UseProfile(profile);
    popups_->UseProfile(profile);
    mainPage_->Navigate(QString::fromStdString(url));
}

void COrvixDlg::ShowAccountMenu() {
    QMenu menu(this);
    AddMenuItems(menu, session::BuildAccountMenu(session_.savedNames()));
    ShowNormal();
    const QPoint corner =
        QCursor::pos() + QPoint(session::kAccountMenuOffsetX, session::kAccountMenuOffsetY);
    if (const QAction* chosen = menu.exec(corner); chosen != nullptr && chosen->data().isValid()) {
        OnCommand(chosen->data().toInt());
    }
}

void COrvixDlg::OnAccountCommand(int id) {
    const session::AccountCommand command = session::DecideAccountCommand(
        id, IsSignedIn(), session_.savedNames().size(), session_.savedTokens().size());
    std::string unused;
    switch (command.action) {
        case session::AccountAction::None:
            break;
        case session::AccountAction::AddAccount:
            RunAddAccountDialog();
            break;
        case session::AccountAction::OpenPage:
            portal_.OpenURL(portal_.GetSpecURL(command.page), session_.token(), unused);
            emit PageOpened(command.page);
            break;
        case session::AccountAction::JumpPage:
            portal_.JumpSpecURL(command.page, "");
            emit PageOpened(command.page);
            break;
        case session::AccountAction::PrivilegeDialog:
            ShowPrivilegeHelp();
            break;
        case session::AccountAction::SignOut:
            SignOut();
            break;
        case session::AccountAction::SwitchAccount:
            SwitchAccount(command.account);
            break;
        case session::AccountAction::OpenLogFolder:
            diagnostics::OpenLogFolder();
            break;
        case session::AccountAction::CopyDiagnostics:
            diagnostics::CopyDiagnostics(this);
            break;
        case session::AccountAction::Settings:
            RunSettingsDialog();
            break;
    }
}

void COrvixDlg::ShowPrivilegeHelp() {
    popups_->ShowPrivilegePage(QString::fromStdString(portal_.GetSpecURL(URL_PRIVILE_HELP)),
                               QString::fromStdString(session_.token()),
                               session::kPrivilegeHelpWidth, session::kPrivilegeHelpHeight);
}

// The previous user's name, profile and saved accounts stay, in memory and in the file. A
// download of the player's picture still on its way is dropped.
void COrvixDlg::SignOut() {
    session_.SignOut();
    profile_->DropAvatar();
    ShowView(mainviews::View::SignedOut);
    OpenMainPage("", portal_.GetGameServerURL(""));
    update();
    LoadPrivilegeIcons("");
}

void COrvixDlg::SwitchAccount(std::size_t index) {
    const std::optional<session::SavedAccount> account = session_.AccountAt(index);
    if (!account || !switchGuard_.TryBegin()) {
        return;  // no such account, or a switch is already running
    }
    if (switchAnimation_ == nullptr) {
        switchAnimation_ = new CPictureEx(this);
        switchAnimation_->setObjectName(QString::number(kSwitchAnimationId));
        switchAnimation_->setGeometry(QRect(QPoint(100, 25), QPoint(299, 44)));
    }
    switchAnimation_->show();
    switchAnimation_->raise();
    switchAnimation_->Load(skin::style::File(skin::style::kSwitchingAccount));
    switchAnimation_->Draw();

    uibase::RunInBackground(
        this,
        [account = *account, profile = session_.profile(), &portal = portal_] {
            return std::make_pair(account.name,
                                  session::SwitchAccountWork(account, profile, portal));
        },
        [this](const std::pair<std::string, session::SignInOutcome>& done) {
            OnSwitchFinished(done.first, done.second);
        });
}

void COrvixDlg::OnSwitchFinished(const std::string& name, const session::SignInOutcome& outcome) {
    if (outcome.signedIn) {
        session_.TakeSignIn(name, outcome.profile);
        OnSignedIn();
        // Protecting the token may wait for the keyring; writes keep their order.
        uibase::RunInOrder(
            this, [name, token = session_.token()] { session::SaveSwitchedAccount(name, token); },
            [] {});
    }
    switchAnimation_->Unload();
    switchAnimation_->hide();
    switchGuard_.End();
    emit SwitchFinished(outcome.signedIn);
}
