// The main window's upgrade check. The question to the portal runs as background work the window
// never waits for, so closing never waits for a network answer; what follows an offer (a download,
// or the update copy's hand-over) runs on a worker of the window's own, which it stops and waits
// for when it ends: a download stops within a second.
#include <QMetaObject>

#include "session/StartReport.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/ProgramUpgrade.h"

void COrvixDlg::CheckForUpgrade() {
    const session::UpgradeContext context = ProgramUpgradeContext();
    uibase::RunInBackground(
        this,
        [context, &portal = portal_] {
            session::StartReport::Process().Wait();  // the question follows the start report
            return session::AskForUpgrade(context, portal);
        },
        [this, context](const std::optional<session::UpgradeOffer>& offer) {
            if (offer) {
                ActOnUpgradeOffer(context, *offer);
            } else {
                OnUpgradeCheckEnd(session::UpgradeCheckEnd::Nothing);
            }
        });
}

void COrvixDlg::ActOnUpgradeOffer(const session::UpgradeContext& context,
                                  const session::UpgradeOffer& offer) {
    upgradeWorker_.Start([this, context, offer](const std::atomic<bool>& cancel) {
        const session::UpgradeCheckEnd end =
            session::ActOnUpgradeOffer(context, offer, pendingUpdate_, cancel);
        // Posted while the window lives (its end waits for this worker); dropped if it is gone
        // by the time the event loop gets to it.
        QMetaObject::invokeMethod(
            this, [this, end] { OnUpgradeCheckEnd(end); }, Qt::QueuedConnection);
    });
}

void COrvixDlg::OnUpgradeCheckEnd(session::UpgradeCheckEnd end) {
    emit UpgradeCheckEnded(static_cast<int>(end));
    // The update copy has handed over to the setup program: its run is over.
    if (end == session::UpgradeCheckEnd::SetupHandled) {
        reject();
    }
}
