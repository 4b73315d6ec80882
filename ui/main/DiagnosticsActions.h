#pragma once

#include <QObject>
#include <QString>

// What a player does for support from the account menu or the notification area's menu.
namespace diagnostics {

// "打开日志文件夹": the log's folder in the desktop's file manager.
void OpenLogFolder();
// "复制诊断信息": the run's diagnostic facts on the clipboard, within a few seconds (the desktop's
// proxy setting is asked on a worker); nothing once the owner is gone.
void CopyDiagnostics(QObject* owner);

// The folder OpenLogFolder shows: the open log's, else where the log would be.
QString LogFolder();

}  // namespace diagnostics
