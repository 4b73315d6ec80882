/*
 * Sends messages to the desktop's notification service over the session bus and passes the
 * service's answers on as Qt signals. Notify subscribes to the service's signals before its first
 * call goes out, then hands the id from the reply to `done`. That id is what Close takes and what
 * ActionInvoked and Closed carry. The slots forward every id they receive without comparing it to
 * the ones Notify obtained, so a receiver has to match ids itself.
 */
#include "ui/main/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QUrl>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent) {}

// The bus is first asked for with the first message, not while the window starts.
void DesktopNotifications::Notify(const Message& message,
                                  std::function<void(std::optional<std::uint32_t>)> done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus `done` runs before Notify returns; in the other case it runs later, from the
    // event loop. Callers must cope with both orders.
    if (!bus.isConnected()) {
        done(std::nullopt);
        return;
    }
    // Subscribed once per object, since a second connect would deliver each signal twice. The flag
    // is set only after the bus check, so a failed first message leaves the subscription to a
    // later one.
    if (!listening_) {
        listening_ = true;
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(OnActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(OnClosed(uint, uint)));
    }
    QVariantMap hints;
    // The desktop entry names the program in the desktop's notification settings.
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.orvix.Orvix"));
    const QString icon =
        message.iconFile.isEmpty() ? QString() : QUrl::fromLocalFile(message.iconFile).toString();
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The order and D-Bus types must match the service's method: 0u, unsigned, replaces no earlier
    // message, and -1 leaves the expiry to the service.
    call << QStringLiteral("Orvix") << 0u << icon << message.title << message.body
         << message.actions << hints << -1;
    // The watcher is a child of this object, so if the object goes before the reply, `done` is
    // never called. A call unanswered after kCallTimeoutMs finishes as an error and yields
    // nullopt.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                finished->deleteLater();
                if (reply.isError()) {
                    done(std::nullopt);
                } else {
                    done(reply.value());
                }
            });
}

void DesktopNotifications::Close(std::uint32_t id) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    call << static_cast<uint>(id);
    QDBusConnection::sessionBus().send(call);
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& action) {
    emit ActionInvoked(id, action);
}

void DesktopNotifications::OnClosed(uint id, uint) {
    emit Closed(id);
}
