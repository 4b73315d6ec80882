#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "session/ServerAlerts.h"

class DesktopNotifications;
class TrayIcon;

// Tells the player that a reminded server has opened: a message of the desktop's notification
// service per server, whose click (or its "进入游戏" button) plays that server; where no service
// answers, balloons of the notification area, one after another.
class ServerAlerter : public QObject {
    Q_OBJECT

public:
    ServerAlerter(TrayIcon* tray, QObject* parent);
    // Our messages left on the desktop go with the launcher: nothing would play them any more.
    ~ServerAlerter() override;

    void Tell(const session::ServerAlert& alert);

    // How long a balloon has before the next one takes its place.
    static constexpr int kBalloonMs = 15000;

signals:
    void PlayRequested(const QString& serverId);

private:
    void QueueBalloon(const session::ServerAlert& alert);
    void ShowBalloon(const session::ServerAlert& alert);
    void OnBalloonClicked();
    void NextBalloon();

    session::ServerAlerts alerts_;
    DesktopNotifications* notifications_;
    TrayIcon* tray_;
    QTimer balloonTurn_;
};
