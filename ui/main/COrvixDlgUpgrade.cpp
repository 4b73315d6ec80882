// The main window's upgrade check. The question to the portal runs as background work the window
// never waits for, so closing never waits for a network answer; what follows an offer (a download,
// or the update copy's hand-over) runs on a worker of the window's own, which it stops and waits
// for when it ends: a download stops within a second. A package install only tells the player of
// a newer version, and of the repository it will come from where the source package is installed.
#include <QMetaObject>

#include "platform/AptSource.h"
#include "platform/InstallLayout.h"
#include "session/NewerVersion.h"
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
            const bool package = platform::InstallKindOf(context.programFile.parent_path()) ==
                                 platform::InstallKind::Package;
            if (offer && package) {
                TellOfNewerVersion(context, *offer);
            } else if (offer) {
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

// Told once per version: a toast already open (a portal notice) leaves it for the next start.
void COrvixDlg::TellOfNewerVersion(const session::UpgradeContext& context,
                                   const session::UpgradeOffer& offer) {
    const std::optional<std::string> version =
        session::VersionToTell(context.runningVersion, offer);
    if (version &&
        ShowNotice(session::NewerVersionNotice(*version, platform::AptSourceAddress()))) {
        session::RememberToldVersion(*version);
        OnUpgradeCheckEnd(session::UpgradeCheckEnd::ToldOfNewerVersion);
        return;
    }
    OnUpgradeCheckEnd(session::UpgradeCheckEnd::Nothing);
}

void COrvixDlg::OnUpgradeCheckEnd(session::UpgradeCheckEnd end) {
    emit UpgradeCheckEnded(static_cast<int>(end));
    // The update copy has handed over to the setup program: its run is over.
    if (end == session::UpgradeCheckEnd::SetupHandled) {
        reject();
    }
}
