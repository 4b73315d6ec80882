// The main window's upgrade check: it runs on a worker of its own, which the window stops and
// waits for when it ends.
#include <QCoreApplication>
#include <QMetaObject>

#include "api/Settings.h"
#include "platform/SetupSignature.h"
#include "ui/main/COrvixDlg.h"

void COrvixDlg::CheckForUpgrade() {
    session::UpgradeContext context{ORVIX_VERSION,
                                    QCoreApplication::applicationFilePath().toStdString(),
                                    platform::ParsePublicKeys(api::UpdateKeys()),
                                    {}};
    upgradeWorker_.Start([this, context = std::move(context)](const std::atomic<bool>& cancel) {
        const session::UpgradeCheckEnd end =
            session::RunUpgradeCheck(context, portal_, pendingUpdate_, cancel);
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
