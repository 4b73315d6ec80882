#include "ui/main/ServerAlerter.h"

#include <QFileInfo>

#include "platform/Log.h"

#include "ui/main/DesktopNotifications.h"
#include "ui/main/TrayIcon.h"
#include "ui/skin/SkinFiles.h"

ServerAlerter::ServerAlerter(TrayIcon* tray, QObject* parent)
    : QObject(parent), notifications_(new DesktopNotifications(this)), tray_(tray) {
    connect(notifications_, &DesktopNotifications::ActionInvoked, this,
            [this](std::uint32_t id, const QString& action) {
                if (const auto server = alerts_.Invoked(id, action.toStdString())) {
                    emit PlayRequested(QString::fromStdString(*server));
                }
            });
    connect(notifications_, &DesktopNotifications::Closed, this,
            [this](std::uint32_t id) { alerts_.Closed(id); });
    connect(tray_, &TrayIcon::MessageClicked, this, &ServerAlerter::OnBalloonClicked);
    balloonTurn_.setSingleShot(true);
    balloonTurn_.setInterval(kBalloonMs);
    connect(&balloonTurn_, &QTimer::timeout, this, &ServerAlerter::NextBalloon);
}

ServerAlerter::~ServerAlerter() {
    for (std::uint32_t id : alerts_.Open()) {
        notifications_->Close(id);
    }
}

void ServerAlerter::Tell(const session::ServerAlert& alert) {
    const QString play = QStringLiteral("进入游戏");
    DesktopNotifications::Message message;
    message.title = QString::fromStdString(alert.title);
    message.body = QString::fromStdString(alert.text);
    message.actions = {QStringLiteral("default"), play,
                       QString::fromUtf8(session::ServerAlerts::kPlayAction), play};
    const QString icon = skin::ResourceFile(skin::ResourceKind::Icon, 128);
    message.iconFile = QFileInfo::exists(icon) ? icon : QString();
    notifications_->Notify(message, [this, alert](std::optional<std::uint32_t> id) {
        if (id) {
            platform::LogInfo("notice", "desktop notification for server " + alert.serverId);
            alerts_.Notified(*id, alert);
        } else {
            platform::LogInfo("notice",
                              "no notification service: a balloon for server " + alert.serverId);
            QueueBalloon(alert);
        }
    });
}

void ServerAlerter::QueueBalloon(const session::ServerAlert& alert) {
    if (alerts_.QueueBalloon(alert)) {
        ShowBalloon(alert);
    }
}

void ServerAlerter::ShowBalloon(const session::ServerAlert& alert) {
    tray_->ShowMessage(QString::fromStdString(alert.title), QString::fromStdString(alert.text));
    balloonTurn_.start();
}

// A balloon carries no id of its own: the click is the one showing.
void ServerAlerter::OnBalloonClicked() {
    if (const session::ServerAlert* shown = alerts_.ShownBalloon()) {
        const QString server = QString::fromStdString(shown->serverId);
        NextBalloon();
        emit PlayRequested(server);
    }
}

void ServerAlerter::NextBalloon() {
    balloonTurn_.stop();
    if (const auto next = alerts_.NextBalloon()) {
        ShowBalloon(*next);
    }
}
