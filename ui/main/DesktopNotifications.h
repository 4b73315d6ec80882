#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// The desktop's notification service (org.freedesktop.Notifications on the session bus): GNOME,
// Plasma and the others show these whether or not they have a notification area. Every call is
// asynchronous and bounded, so a service that hangs never holds the window.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotifications(QObject* parent = nullptr);

    struct Message {
        QString title;
        QString body;
        QStringList actions;  // key, label, key, label…
        QString iconFile;     // empty: the service's own
    };
    // `done` gets the service's id for the message, or nothing when no service took it.
    void Notify(const Message& message, std::function<void(std::optional<std::uint32_t>)> done);
    // Takes a message down; nothing is waited for.
    void Close(std::uint32_t id);

    static constexpr int kCallTimeoutMs = 5000;

signals:
    void ActionInvoked(std::uint32_t id, const QString& action);
    void Closed(std::uint32_t id);

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnClosed(uint id, uint reason);

private:
    bool listening_ = false;
};
