// The server column of the main window: loading the feed, the minute pass, the lines' buttons and
// the reminders the page and Orvix.ini keep.
#include <ctime>
#include <optional>
#include <vector>

#include "config/Reminders.h"
#include "session/ServerEntry.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/ServerAlerter.h"
#include "ui/main/ServerListColumn.h"
#include "ui/web/CExplorer.h"

void COrvixDlg::LoadServerList(const std::string& token) {
    uibase::RunInBackground(
        this, [token, &portal = portal_] { return session::FetchServerList(portal, token); },
        [this](std::optional<std::vector<session::ServerEntry>> servers) {
            if (servers) {
                servers_.Load(std::move(*servers));
                RefreshServerList();
            }
            emit ServerListLoaded(servers.has_value());
        });
}

void COrvixDlg::RefreshServerList() {
    if (servers_.entries().empty()) {
        return;
    }
    const std::vector<std::string> stored = servers_.remindersLoaded()
                                                ? std::vector<std::string>()
                                                : app::SplitReminderIds(app::ReadStoredReminders());
    const session::ServerListLayout& layout = servers_.Pass(std::time(nullptr), stored);
    serverList_->Show(layout);
    for (std::size_t index : layout.justOpened) {
        RaiseServerOpened(servers_.entries()[index]);
    }
}

void COrvixDlg::OnServerLineCommand(int index) {
    if (index < 0) {
        return;
    }
    const session::ServerLineAction action =
        servers_.Click(static_cast<std::size_t>(index), IsSignedIn());
    const QString id = QString::fromStdString(action.id);
    switch (action.kind) {
        case session::ServerLineAction::Login:
            RunLoginDialog();
            break;
        case session::ServerLineAction::Play:
            mainPage_->CallPageFunction(QStringLiteral("playGameAdd"), id);
            break;
        case session::ServerLineAction::SetReminder:
            mainPage_->CallPageFunction(QStringLiteral("kfRemind"), id);
            serverList_->SetButton(action.slot, action.icon, action.name);
            break;
        case session::ServerLineAction::ClearReminder:
            mainPage_->CallPageFunction(QStringLiteral("removeKfRemind"), id);
            serverList_->SetButton(action.slot, action.icon, action.name);
            break;
        case session::ServerLineAction::None:
            break;
    }
}

// At the window's end: one more pass, so reminders of servers that opened meanwhile go.
void COrvixDlg::SaveReminders() {
    servers_.Pass(std::time(nullptr), {});
    if (const auto ids = servers_.IdsToSave()) {
        app::WriteStoredReminders(*ids);
    }
}

// The page learns the reminders as the column shows them, so a page loaded again in the same run
// (sign-in, switch, sign-out) keeps the ones set since the start; before the column has its list,
// the stored ones.
void COrvixDlg::ReturnReminders() {
    const auto now = servers_.RemindedNow();
    const std::string list = now ? app::JoinReminderIds(*now) : app::ReadStoredReminders();
    mainPage_->CallPageFunction(QStringLiteral("returnTimer"), QString::fromStdString(list));
}

// The player asked to be told: a message on the desktop says so, one per server, and a click on
// it plays the server it tells of.
void COrvixDlg::RaiseServerOpened(const session::ServerEntry& entry) {
    alerter_->Tell({entry.id, "开服提醒", entry.gamename + " " + entry.name});
    emit ServerOpened(QString::fromStdString(entry.id));
}

void COrvixDlg::PlayServer(const QString& id) {
    ShowNormal();
    if (!IsSignedIn()) {
        RunLoginDialog();
        return;
    }
    mainPage_->CallPageFunction(QStringLiteral("playGameAdd"), id);
}
