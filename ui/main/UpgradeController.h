#pragma once

#include <QObject>
#include <atomic>

#include "session/UpgradeCheck.h"

class NoticeController;
namespace session {
class PortalClient;
}

// The upgrade's feature. The question to the portal runs as background work nobody waits for, so
// the window's end never waits for a network answer; what follows an offer (a download, or the
// update copy's hand-over) runs on a worker of its own, which Stop ends and waits for: a download
// stops within a second. A package install only tells the player of a newer version, in the
// notices' toast, and of the repository it will come from where the source package is installed.
class UpgradeController : public QObject {
    Q_OBJECT

public:
    // pendingUpdate: the application's flag, set once a verified setup program was fetched;
    // null: a flag of its own.
    UpgradeController(NoticeController& notices, session::PortalClient& portal,
                      std::atomic<bool>* pendingUpdate, QObject* parent);
    ~UpgradeController() override;

    // Once per run, after the start report.
    void Check();
    // Stops a download and waits for its worker, so that the pending flag is final.
    void Stop();

signals:
    // The check ended (a session::UpgradeCheckEnd).
    void Ended(int end);

private:
    void ActOnOffer(const session::UpgradeContext& context, const session::UpgradeOffer& offer);
    void TellOfNewerVersion(const session::UpgradeContext& context,
                            const session::UpgradeOffer& offer);
    void End(session::UpgradeCheckEnd end);

    NoticeController& notices_;
    session::PortalClient& portal_;
    std::atomic<bool> ownPendingUpdate_{false};
    std::atomic<bool>& pendingUpdate_;
    session::StoppableWorker worker_;
};
