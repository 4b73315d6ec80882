/*
 * Offers each alert to the desktop's notification service first and, when that gives no id, to the
 * tray's balloons or else the corner window. The ServerAlerts object matches notification ids to
 * servers and keeps one queue for balloons and one for the corner, each showing a single alert at
 * a time. Whichever way an alert is shown, the player's click on it ends in PlayRequested with the
 * server's id.
 */
#include "ui/main/ServerAlerter.h"

#include <QFileInfo>

#include "platform/DebugLog.h"
#include "platform/Log.h"
#include "ui/main/DesktopNotifications.h"
#include "ui/main/NoticeToast.h"
#include "ui/main/NoticeWindow.h"
#include "ui/main/TrayIcon.h"
#include "ui/skin/SkinFiles.h"

using session::AlertPlace;

ServerAlerter::ServerAlerter(TrayIcon* tray, NoticeWindow* corner, QObject* parent)
    : QObject(parent),
      notifications_(new DesktopNotifications(this)),
      tray_(tray),
      corner_(corner) {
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
    // The notifications object is a child of this one and so still alive here; QObject deletes
    // children only after this body has run.
    for (std::uint32_t id : alerts_.Open()) {
        notifications_->Close(id);
    }
}

void ServerAlerter::Tell(const session::ServerAlert& alert) {
    const QString play = QStringLiteral("进入游戏");
    DesktopNotifications::Message message;
    message.title = QString::fromStdString(alert.title);
    message.body = QString::fromStdString(session::MarkupEscaped(alert.text));
    // Keys and labels alternate: "default" stands for a click on the message itself, the second
    // pair for its button.
    message.actions = {QStringLiteral("default"), play,
                       QString::fromUtf8(session::ServerAlerts::kPlayAction), play};
    const QString icon = skin::ResourceFile(skin::ResourceKind::Icon, 128);
    message.iconFile = QFileInfo::exists(icon) ? icon : QString();
    // The callback holds its own copy of the alert, so it does not depend on the caller's
    // reference when the answer comes.
    notifications_->Notify(message, [this, alert](std::optional<std::uint32_t> id) {
        if (id) {
            platform::LogInfo("notice", "desktop notification for server " + alert.serverId);
            alerts_.Notified(*id, alert);
        } else {
            Fallback(alert);
        }
    });
}

void ServerAlerter::Fallback(const session::ServerAlert& alert) {
    if (tray_->ShowsBalloons()) {
        platform::LogInfo("notice",
                          "no notification service: a balloon for server " + alert.serverId);
        // Queue tells whether the alert's turn is now; if not, NextBalloon brings it up later.
        if (alerts_.Queue(AlertPlace::Balloon, alert)) {
            ShowBalloon(alert);
        }
        return;
    }
    // The reason is logged for the first such alert only, while each alert gets its own line
    // below.
    if (!toldCorner_) {
        toldCorner_ = true;
        platform::DebugOutput("notifications",
                              "neither a notification service nor a notification area answered: "
                              "reminders show in the launcher's corner window");
    }
    platform::LogInfo("notice", "the corner window for server " + alert.serverId);
    if (alerts_.Queue(AlertPlace::Corner, alert)) {
        ShowInCorner();
    }
}

void ServerAlerter::ShowBalloon(const session::ServerAlert& alert) {
    tray_->ShowMessage(QString::fromStdString(alert.title), QString::fromStdString(alert.text));
    balloonTurn_.start();
}

// A balloon carries no id of its own: the click is the one showing.
void ServerAlerter::OnBalloonClicked() {
    if (const session::ServerAlert* shown = alerts_.Shown(AlertPlace::Balloon)) {
        // Copied before NextBalloon moves the queue on, as the pointer refers to the alert whose
        // turn ends there.
        const QString server = QString::fromStdString(shown->serverId);
        NextBalloon();
        emit PlayRequested(server);
    }
}

void ServerAlerter::NextBalloon() {
    // A click can end a turn early. The next balloon then starts a full turn of its own, and with
    // none waiting the timer stays stopped.
    balloonTurn_.stop();
    if (const auto next = alerts_.Next(AlertPlace::Balloon)) {
        ShowBalloon(*next);
    }
}

// The corner window shows one thing at a time: the alert waits while a notice of the portal is
// open there, and the next alert takes the window once the player has closed it.
void ServerAlerter::ShowInCorner() {
    const session::ServerAlert* alert = alerts_.Shown(AlertPlace::Corner);
    if (alert == nullptr) {
        return;
    }
    if (!corner_->HasSkin()) {
        corner_->SetSkin(QImage(skin::ResourceFile(skin::ResourceKind::Bitmap, 155)));
    }
    // Queued, as the window's end deletes the toast before this.
    const auto turn = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);
    const QString title = QString::fromStdString(alert->title);
    // When Create fails the window is taken, so this is tried again once the toast now in it is
    // gone. The unique flag keeps a repeated try from connecting twice; Qt supports it for member
    // functions, not for lambdas.
    if (!corner_->Create(title)) {
        connect(corner_->Toast(), &QObject::destroyed, this, &ServerAlerter::ShowInCorner, turn);
        return;
    }
    NoticeToast* toast = corner_->Toast();
    // Copied for the lambda below, which may run after the queue has moved past this alert.
    const QString server = QString::fromStdString(alert->serverId);
    // Queued: playing may run the login dialog, which must not run inside the toast's click.
    connect(
        toast, &NoticeToast::Activated, this, [this, server] { emit PlayRequested(server); },
        Qt::QueuedConnection);
    connect(toast, &QObject::destroyed, this, &ServerAlerter::NextInCorner, turn);
    corner_->SetTexts(title, QString::fromStdString(alert->text), QString());
    corner_->Show();
}

void ServerAlerter::NextInCorner() {
    // Next ends the turn of the alert just closed and brings up the following one, which
    // ShowInCorner then reads through Shown.
    if (alerts_.Next(AlertPlace::Corner)) {
        ShowInCorner();
    }
}
