#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <string>

#include "session/ServerList.h"

class NoticeWindow;
class ServerAlerter;
class ServerListColumn;
class TrayIcon;
namespace session {
class AccountSession;
class PortalClient;
struct ServerEntry;
}  // namespace session

// The server column's feature: the opening servers from the portal, the pass over them every
// minute, what a line's button does, and the reminders (kept in Orvix.ini, told of on the desktop
// when their servers open). It owns the list, the minute timer and the alerter; the column shows
// what it is given, and what the main page or the window must do comes out as signals.
class ServerListController : public QObject {
    Q_OBJECT

public:
    static constexpr int kPassPeriodMs = 60000;

    // hourHeaderRect: the template's place of the hour header (1037), which the lines follow;
    // corner: the notices' toast, where the alerter tells of servers when nothing else answers.
    ServerListController(ServerListColumn* column, const QRect& hourHeaderRect, TrayIcon* tray,
                         NoticeWindow* corner, const session::AccountSession& account,
                         session::PortalClient& portal, QObject* parent);

    // Asks the portal for the list seen with this token (empty: signed out), in the background.
    void Load(const std::string& token);
    // The layout pass: lines move on, servers that opened leave, reminded ones are told of.
    void Refresh();
    // A line's button, by its place in the pass.
    void OnLine(int index);
    // The reminders as the column shows them, or the stored ones before it has its list.
    std::string RemindersNow() const;
    // At the window's end: one more pass, so reminders of servers that opened meanwhile go.
    void SaveReminders();

signals:
    void Loaded(bool loaded);
    void ServerOpened(const QString& id);
    // A line asks for the sign-in first.
    void LoginRequested();
    // A line's call of a function of the main page.
    void PageFunctionRequested(const QString& name, const QString& argument);
    // The player clicked a desktop message of an opened server.
    void PlayRequested(const QString& id);

private:
    void Tell(const session::ServerEntry& entry);

    ServerListColumn* column_;
    const session::AccountSession& account_;
    session::PortalClient& portal_;
    session::ServerList servers_;
    ServerAlerter* alerter_;
    QTimer pass_;
};
