#include "app/UpdateCopy.h"

#include <QEventLoop>
#include <QObject>
#include <atomic>

#include "session/StartReport.h"
#include "session/UpgradeCheck.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/ProgramUpgrade.h"

bool RunPendingSetup(session::PortalClient& portal) {
    const session::UpgradeContext context = ProgramUpgradeContext();
    QEventLoop wait;
    session::UpgradeCheckEnd end = session::UpgradeCheckEnd::Nothing;
    uibase::RunInBackground(
        &wait,
        [context, &portal] {
            session::StartReport::Process().Wait();  // the question follows the start report
            // A job that threw would deliver nothing and leave the start waiting for good.
            try {
                const std::optional<session::UpgradeOffer> offer =
                    session::AskForUpgrade(context, portal);
                // No download happens here: with the flag set, an offer can only start the setup.
                std::atomic<bool> pending{false};
                const std::atomic<bool> cancel{false};
                return offer ? session::ActOnUpgradeOffer(context, *offer, pending, cancel)
                             : session::UpgradeCheckEnd::Nothing;
            } catch (...) {
                return session::UpgradeCheckEnd::Nothing;
            }
        },
        [&wait, &end](session::UpgradeCheckEnd result) {
            end = result;
            wait.quit();
        });
    wait.exec();
    return end == session::UpgradeCheckEnd::SetupHandled;
}
