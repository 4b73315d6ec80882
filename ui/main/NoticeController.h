#pragma once

#include <QObject>
#include <QTimer>

#include "session/PollSchedule.h"
#include "ui/main/NoticeWindow.h"

namespace session {
class PortalClient;
struct Notice;
}  // namespace session

// The notices' feature: the hourly poll of the portal's notice feed (a wait drawn afresh each
// time, held while the portal holds the feed), the one toast at the screen's corner, and the ads
// feed that is read and not shown.
class NoticeController : public QObject {
    Q_OBJECT

public:
    NoticeController(session::PortalClient& portal, QObject* parent);

    // One poll now, in the background.
    void Poll();
    // The hourly poll's turn.
    void OnTimer();
    // False when the notice is not one to show or another one's toast is still open.
    bool Show(const session::Notice& notice);
    // The ads feed, fetched and read as the portal expects; nothing of it is shown or kept.
    void LoadAds();

    // The toast's window, which others may tell in (the server reminders' last resort).
    NoticeWindow* Corner() { return &toast_; }

private:
    session::PortalClient& portal_;
    NoticeWindow toast_;  // its own window at the screen's corner
    QTimer timer_;        // single-shot: each hour's wait is drawn afresh
    session::PollSchedule polls_;
};
