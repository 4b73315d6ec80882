/*
 * Opens the log folder in the file manager and puts the diagnostic text on the clipboard. For the
 * text, a worker asking for the desktop's proxy setting races a timer, and whichever reports first
 * does the copy. Both paths go through one lambda, which ignores the second call.
 */
#include "ui/main/DiagnosticsActions.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <utility>

#include "platform/Log.h"
#include "session/Diagnostics.h"
#include "ui/base/BackgroundWork.h"
#include "ui/web/DiagnosticFacts.h"

namespace diagnostics {
namespace {

constexpr int kDesktopProxyWaitMs = 3000;

}  // namespace

QString LogFolder() {
    std::filesystem::path folder = platform::OpenLogFolder();
    if (folder.empty()) {
        folder = platform::DefaultLogFolder();
    }
    return QString::fromStdString(folder.string());
}

// A local folder, not a page: the desktop's file manager opens it.
void OpenLogFolder() {
    const QString folder = LogFolder();
    if (folder.isEmpty()) {
        return;
    }
    // With no log open the folder is the default one, which may not exist yet.
    QDir().mkpath(folder);
    platform::LogInfo("program", "log folder shown");
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// A desktop whose proxy script does not come still gets its copy, without that fact.
void CopyDiagnostics(QObject* owner) {
    // Shared because the worker's callback and the timer each hold their own copy of the lambda. A
    // flag captured by value would let both write, and the later one could replace what the player
    // has copied since.
    auto copied = std::make_shared<bool>(false);
    auto copy = [copied](const std::string& desktopProxy) {
        if (std::exchange(*copied, true)) {
            return;
        }
        const std::string text = session::DiagnosticText(GatherDiagnosticFacts(true, desktopProxy));
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        platform::LogInfo("program", "diagnostic facts copied");
    };
    uibase::RunInBackground(owner, &DesktopProxyKind, copy);
    QTimer::singleShot(kDesktopProxyWaitMs, owner, [copy] { copy("no answer"); });
}

}  // namespace diagnostics
