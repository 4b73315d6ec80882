// While the portal cannot be reached: the offline page over the main page, and new attempts that
// run the start-up exchanges again. An attempt stores nothing unless it signs in.
#include "api/ProxyChoice.h"
#include "platform/Shell.h"
#include "session/OfflineReason.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/NetworkWatch.h"
#include "ui/main/OfflinePanel.h"
#include "ui/main/ReconnectTimer.h"
#include "ui/web/CExplorer.h"

void COrvixDlg::WatchConnection() {
    reconnect_ = new ReconnectTimer(this);
    connect(reconnect_, &ReconnectTimer::Due, this, &COrvixDlg::RetryConnection);
    connect(mainPage_, &CExplorer::PageUnreachable, this, &COrvixDlg::ShowOffline);
}

// The panel is made the first time the portal is out of reach: most runs never need it, and
// its build would hold up the window's first paint.
bool COrvixDlg::IsOfflineShown() const {
    return offline_ != nullptr && offline_->isVisible();
}

void COrvixDlg::ShowOffline() {
    const bool first = offline_ == nullptr;
    if (first) {
        offline_ = new OfflinePanel(this);
        offline_->setObjectName(QStringLiteral("offline"));
        offline_->setGeometry(mainPage_->geometry());
        connect(offline_, &OfflinePanel::RetryRequested, this, &COrvixDlg::RetryConnection);
        connect(reconnect_, &ReconnectTimer::SecondsLeft, offline_, &OfflinePanel::ShowWaiting);
        connect(offline_, &OfflinePanel::NetworkLoginRequested, this,
                [] { platform::OpenUrl(session::kNetworkLoginProbe); });
    }
    reconnect_->Failed();  // starts watching the network
    if (first) {
        connect(reconnect_->Network(), &NetworkWatch::CaptivePortalChanged, offline_,
                [this] { TellOfflineReason(); });
    }
    TellOfflineReason();
    offline_->show();
    offline_->raise();
    emit PortalUnreachable();
}

void COrvixDlg::TellOfflineReason() {
    offline_->ShowReason(session::ReasonOffline(api::ProxyWantsPassword(),
                                                reconnect_->Network()->BehindCaptivePortal()));
}

void COrvixDlg::RetryConnection() {
    if (!reconnect_->Begin()) {
        return;
    }
    if (offline_ != nullptr) {
        offline_->ShowTrying();
    }
    startPageOpened_ = false;  // an attempt opens its page again
    uibase::RunInBackground(
        this, [&portal = portal_] { portal.InitURL(); },
        [this] {
            OnPagesKnown();
            if (IsSignedIn()) {
                ShowPageLoading();
                mainPage_->Navigate(
                    QString::fromStdString(portal_.GetGameServerURL(session_.token())));
            } else {
                AutoSignIn();
            }
        });
}

void COrvixDlg::OnPageReached() {
    reconnect_->Succeeded();
    if (offline_ != nullptr) {
        offline_->hide();
    }
}
