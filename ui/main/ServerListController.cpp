/*
 * Keeps the list of opening servers current and turns clicks on its lines into requests. Load
 * fetches the list in the background; Refresh, run after a load and by a repeating timer, lays it
 * out for the present time, shows it in the column and sends an alert for each server the pass
 * reports as just opened. A click goes to the server list, which decides the action from the line
 * and the sign-in state; the outcome leaves as a signal for the login, the page or both sides of a
 * reminder.
 */
#include "ui/main/ServerListController.h"

#include <ctime>
#include <optional>
#include <vector>

#include "session/AccountSession.h"
#include "session/ServerEntry.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/ServerAlerter.h"
#include "ui/main/ServerListColumn.h"

ServerListController::ServerListController(ServerListColumn* column, const QRect& hourHeaderRect,
                                           TrayIcon* tray, NoticeWindow* corner,
                                           const session::AccountSession& account,
                                           session::PortalClient& portal, QObject* parent)
    : QObject(parent),
      column_(column),
      account_(account),
      portal_(portal),
      servers_(ToColumnRect(hourHeaderRect)),
      alerter_(new ServerAlerter(tray, corner, this)) {
    connect(column_, &ServerListColumn::LineClicked, this, &ServerListController::OnLine);
    connect(alerter_, &ServerAlerter::PlayRequested, this, &ServerListController::PlayRequested);
    connect(&pass_, &QTimer::timeout, this, &ServerListController::Refresh);
    pass_.start(kPassPeriodMs);
}

void ServerListController::Load(const std::string& token) {
    uibase::RunInBackground(
        this, [token, &portal = portal_] { return session::FetchServerList(portal, token); },
        [this](std::optional<std::vector<session::ServerEntry>> servers) {
            // A failed fetch leaves the earlier list and the column as they are; only the signal
            // below tells of it.
            if (servers) {
                servers_.Load(std::move(*servers));
                Refresh();
            }
            // Moving the vector out does not empty the optional, so this still reports true after
            // a successful load. Listeners hear it when the column is already drawn.
            emit Loaded(servers.has_value());
        });
}

void ServerListController::Refresh() {
    // Until a list has arrived the timer's passes have nothing to lay out.
    if (servers_.entries().empty()) {
        return;
    }
    const session::ServerListLayout& layout = servers_.PassWithStored(std::time(nullptr));
    column_->Show(layout);
    // The layout holds positions in the entries of this same pass, so the list must not be
    // replaced before the loop ends.
    for (std::size_t index : layout.justOpened) {
        Tell(servers_.entries()[index]);
    }
}

void ServerListController::OnLine(int index) {
    // A negative index would become a huge slot number in the cast below.
    if (index < 0) {
        return;
    }
    const session::ServerLineAction action =
        servers_.Click(static_cast<std::size_t>(index), account_.signedIn());
    const QString id = QString::fromStdString(action.id);
    switch (action.kind) {
        case session::ServerLineAction::Login:
            emit LoginRequested();
            break;
        case session::ServerLineAction::Play:
            emit PageFunctionRequested(QStringLiteral("playGameAdd"), id);
            break;
        case session::ServerLineAction::SetReminder:
            emit PageFunctionRequested(QStringLiteral("kfRemind"), id);
            // The button changes at once to the icon and name the click returned, without waiting
            // for the next timed pass.
            column_->SetButton(action.slot, action.icon, action.name);
            break;
        case session::ServerLineAction::ClearReminder:
            emit PageFunctionRequested(QStringLiteral("removeKfRemind"), id);
            column_->SetButton(action.slot, action.icon, action.name);
            break;
        case session::ServerLineAction::None:
            break;
    }
}

// The page learns the reminders as the column shows them, so a page loaded again in the same run
// (sign-in, switch, sign-out) keeps the ones set since the start.
std::string ServerListController::RemindersNow() const {
    return servers_.RemindersForPage();
}

void ServerListController::SaveReminders() {
    servers_.SaveReminders(std::time(nullptr));
}

// The player asked to be told: a message on the desktop says so, one per server, and a click on
// it plays the server it tells of.
void ServerListController::Tell(const session::ServerEntry& entry) {
    // The text joins game and server with a space: "A" and "S1" read "A S1". The signal below goes
    // out whichever way the alerter shows the message.
    alerter_->Tell({entry.id, "开服提醒", entry.gamename + " " + entry.name});
    emit ServerOpened(QString::fromStdString(entry.id));
}
