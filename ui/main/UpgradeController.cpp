/*
 * Takes the upgrade check from the question to the Ended signal, across threads. Check asks the
 * portal in the background; an offer then goes to TellOfNewerVersion for a package install, or to
 * ActOnOffer and its stoppable worker for other kinds. With no offer the check ends at once, and
 * the outcomes are all reported through End.
 */
#include "ui/main/UpgradeController.h"

#include <QMetaObject>

#include "platform/AptSource.h"
#include "platform/InstallLayout.h"
#include "session/NewerVersion.h"
#include "session/StartReport.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/NoticeController.h"
#include "ui/main/ProgramUpgrade.h"

// pendingUpdate_ is bound here for good, to the caller's flag or the controller's own, so a
// caller's flag must outlive the controller.
UpgradeController::UpgradeController(NoticeController& notices, session::PortalClient& portal,
                                     std::atomic<bool>* pendingUpdate, QObject* parent)
    : QObject(parent),
      notices_(notices),
      portal_(portal),
      pendingUpdate_(pendingUpdate != nullptr ? *pendingUpdate : ownPendingUpdate_) {}

UpgradeController::~UpgradeController() {
    // The worker's task uses this and pendingUpdate_, so it must be over before the members go.
    Stop();
}

void UpgradeController::Stop() {
    worker_.Stop();
}

void UpgradeController::Check() {
    const session::UpgradeContext context = ProgramUpgradeContext();
    // The first function captures a copy of the context and the portal, but not this, so it does
    // not depend on the controller's life; the portal has to outlive it.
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
                ActOnOffer(context, *offer);
            } else {
                End(session::UpgradeCheckEnd::Nothing);
            }
        });
}

void UpgradeController::ActOnOffer(const session::UpgradeContext& context,
                                   const session::UpgradeOffer& offer) {
    // The context and offer are captured by value, as the worker may still run after the caller's
    // objects are gone.
    worker_.Start([this, context, offer](const std::atomic<bool>& cancel) {
        const session::UpgradeCheckEnd end =
            session::ActOnUpgradeOffer(context, offer, pendingUpdate_, cancel);
        // Posted while the controller lives (its end waits for this worker); dropped if it is
        // gone by the time the event loop gets to it.
        QMetaObject::invokeMethod(
            this, [this, end] { End(end); }, Qt::QueuedConnection);
    });
}

// Told once per version: a toast already open (a portal notice) leaves it for the next start.
void UpgradeController::TellOfNewerVersion(const session::UpgradeContext& context,
                                           const session::UpgradeOffer& offer) {
    const std::optional<std::string> version =
        session::VersionToTell(context.runningVersion, offer);
    // Show is reached only with a version to tell, and the version is remembered only once Show
    // has returned true.
    if (version &&
        notices_.Show(session::NewerVersionNotice(*version, platform::AptSourceAddress()))) {
        session::RememberToldVersion(*version);
        End(session::UpgradeCheckEnd::ToldOfNewerVersion);
        return;
    }
    End(session::UpgradeCheckEnd::Nothing);
}

void UpgradeController::End(session::UpgradeCheckEnd end) {
    emit Ended(static_cast<int>(end));
}
