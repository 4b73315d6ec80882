#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "session/ServerAlerts.h"

class DesktopNotifications;
class NoticeWindow;
class TrayIcon;

// Tells the player that a reminded server has opened: a message of the desktop's notification
// service per server, whose click (or its "进入游戏" button) plays that server. Where no service
// answers, balloons of the notification area tell of the servers one after another; where there
// is no area either (GNOME without its notification service), the launcher's own corner window
// does, its link button playing the server.
class ServerAlerter : public QObject {
    Q_OBJECT

public:
    ServerAlerter(TrayIcon* tray, NoticeWindow* corner, QObject* parent);
    // Our messages left on the desktop go with the launcher: nothing would play them any more.
    ~ServerAlerter() override;

    void Tell(const session::ServerAlert& alert);

    // How long a balloon has before the next one takes its place.
    static constexpr int kBalloonMs = 15000;

signals:
    void PlayRequested(const QString& serverId);

private:
    void Fallback(const session::ServerAlert& alert);
    void ShowBalloon(const session::ServerAlert& alert);
    void OnBalloonClicked();
    void NextBalloon();
    void ShowInCorner();
    void NextInCorner();

    session::ServerAlerts alerts_;
    DesktopNotifications* notifications_;
    TrayIcon* tray_;
    NoticeWindow* corner_;
    QTimer balloonTurn_;
    bool toldCorner_ = false;
};
