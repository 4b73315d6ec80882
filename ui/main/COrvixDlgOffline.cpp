// While the portal cannot be reached: the offline page over the main page, and new attempts that
// run the start-up exchanges again. An attempt stores nothing unless it signs in.
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/OfflinePanel.h"
#include "ui/main/ReconnectTimer.h"
#include "ui/web/CExplorer.h"

void COrvixDlg::CreateOfflinePanel() {
    offline_ = new OfflinePanel(this);
    offline_->setObjectName(QStringLiteral("offline"));
    offline_->setGeometry(mainPage_->geometry());
    offline_->hide();
    reconnect_ = new ReconnectTimer(this);
    connect(offline_, &OfflinePanel::RetryRequested, this, &COrvixDlg::RetryConnection);
    connect(reconnect_, &ReconnectTimer::Due, this, &COrvixDlg::RetryConnection);
    connect(reconnect_, &ReconnectTimer::SecondsLeft, offline_, &OfflinePanel::ShowWaiting);
    connect(mainPage_, &CExplorer::PageUnreachable, this, &COrvixDlg::ShowOffline);
}

void COrvixDlg::ShowOffline() {
    reconnect_->Failed();
    offline_->show();
    offline_->raise();
    emit PortalUnreachable();
}

void COrvixDlg::RetryConnection() {
    if (!reconnect_->Begin()) {
        return;
    }
    offline_->ShowTrying();
    startPageOpened_ = false;  // an attempt opens its page again
    uibase::RunInBackground(
        this, [&portal = portal_] { portal.InitURL(); },
        [this] {
            OnPagesKnown();
            if (IsSignedIn()) {
                ShowPageLoading();
                mainPage_->Navigate(
                    QString::fromStdString(portal_.GetGameServerURL(userProfile.GetSsid())));
            } else {
                AutoSignIn();
            }
        });
}

void COrvixDlg::OnPageReached() {
    reconnect_->Succeeded();
    offline_->hide();
}
