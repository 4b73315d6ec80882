// The window's features: each controller is made with the panel it feeds and wired to it here;
// the window's own entry points of a feature delegate to its controller.
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/NoticeController.h"
#include "ui/main/PrivilegeController.h"
#include "ui/main/PrivilegeStrip.h"
#include "ui/main/ProfileController.h"
#include "ui/main/ServerListColumn.h"
#include "ui/main/ServerListController.h"
#include "ui/main/UpgradeController.h"
#include "ui/skin/CButtonST.h"
#include "ui/web/CExplorer.h"

using namespace mainlayout;

// The order matters: notices_ comes first because the server list takes its Corner() and the
// upgrade controller takes a reference to it. serverList_, tray_, mainPage_ and header_ are handed
// over here, so they have to be made before this runs.
void COrvixDlg::CreateFeatures() {
    notices_ = new NoticeController(portal_, this);
    servers_ = new ServerListController(serverList_, ControlRect(IDC_SERVER_HEADER_TOMORROW), tray_,
                                        notices_->Corner(), session_, portal_, this);
    connect(servers_, &ServerListController::Loaded, this, &COrvixDlg::ServerListLoaded);
    connect(servers_, &ServerListController::ServerOpened, this, &COrvixDlg::ServerOpened);
    connect(servers_, &ServerListController::LoginRequested, this, &COrvixDlg::RunLoginDialog);
    // Goes straight from the controller to the page, with no window method in between, so the
    // signal's arguments must fit CallPageFunction's name and argument.
    connect(servers_, &ServerListController::PageFunctionRequested, mainPage_,
            &CExplorer::CallPageFunction);
    connect(servers_, &ServerListController::PlayRequested, this, &COrvixDlg::PlayServer);

    upgrade_ = new UpgradeController(*notices_, portal_, pendingUpdate_, this);
    connect(upgrade_, &UpgradeController::Ended, this, &COrvixDlg::OnUpgradeCheckEnd);

    profile_ = new ProfileController(header_, session_, portal_, this);
    connect(profile_, &ProfileController::Refreshed, this, &COrvixDlg::UserInfoRefreshed);
}

// Needs popups_ already made, since it is dereferenced below. The strip comes before its
// controller, which works on it.
void COrvixDlg::CreatePrivilegeButtons() {
    privilegeStrip_ = new PrivilegeStrip(ControlRect(IDC_PRIVILEGE_PLACEHOLDER), this);
    for (int i = 0; i < static_cast<int>(session::kPrivilegeButtonCount); ++i) {
        // Button i is filed under the first privilege id plus i, so button 2 sits at
        // kFirstPrivilegeButtonId + 2.
        controls_[session::kFirstPrivilegeButtonId + i] = privilegeStrip_->Button(i);
    }
    privileges_ = new PrivilegeController(privilegeStrip_, *popups_, session_, portal_, this);
    connect(privileges_, &PrivilegeController::Loaded, this, &COrvixDlg::PrivilegeIconsLoaded);
}

void COrvixDlg::LoadServerList(const std::string& token) {
    servers_->Load(token);
}

void COrvixDlg::RefreshServerList() {
    servers_->Refresh();
}

// privileges_ is made in CreatePrivilegeButtons, not in CreateFeatures, so that one must have run
// first.
void COrvixDlg::LoadPrivilegeIcons(const std::string& token) {
    privileges_->Load(token);
}

void COrvixDlg::PollNotices() {
    notices_->Poll();
}

// The update copy has handed over to the setup program: its run is over.
void COrvixDlg::OnUpgradeCheckEnd(int end) {
    // Listeners hear of every end, and hear it before the window is dismissed; only SetupHandled
    // goes on to reject().
    emit UpgradeCheckEnded(end);
    if (end == static_cast<int>(session::UpgradeCheckEnd::SetupHandled)) {
        reject();
    }
}

void COrvixDlg::ReturnReminders() {
    mainPage_->CallPageFunction(QStringLiteral("returnTimer"),
                                QString::fromStdString(servers_->RemindersNow()));
}

// A click on a desktop message of an opened server.
void COrvixDlg::PlayServer(const QString& id) {
    // The window is brought up first, so that a sign-in dialog does not open over a hidden one.
    ShowNormal();
    if (!IsSignedIn()) {
        // The id is not kept through the sign-in: this click ends here, whatever the dialog's
        // outcome.
        RunLoginDialog();
        return;
    }
    mainPage_->CallPageFunction(QStringLiteral("playGameAdd"), id);
}

void COrvixDlg::RefreshUserInfo() {
    profile_->Refresh();
}
