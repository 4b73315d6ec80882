#include "app/COrvixApp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

#include "api/HttpClient.h"
#include "app/ProgramLog.h"
#include "app/SessionEnd.h"
#include "app/SingleInstance.h"
#include "app/StartupTrace.h"
#include "app/UpdateCopy.h"
#include "app/UpdateHandOff.h"
#include "config/ConfigFile.h"
#include "config/TokenText.h"
#include "platform/InstallLayout.h"
#include "platform/StartupMarks.h"
#include "platform/Workers.h"
#include "session/Leftovers.h"
#include "session/StartReport.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/StartupSkin.h"
#include "ui/web/CImpIDispatch.h"
#include "ui/web/WebProfiles.h"

namespace {
// Stopped transfers end within about a second; a worker still busy after this is left behind.
constexpr std::chrono::milliseconds kWorkerWait{3000};
}  // namespace

COrvixApp::COrvixApp(app::CommandLine line) : line_(line) {}
COrvixApp::~COrvixApp() = default;

bool COrvixApp::InitInstance() {
    const int update = app::ReadConfigFlag(app::kVersionSection, app::kUpdateKey);
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (ShouldHandOverUpdate(update, program.fileName(),
                             platform::InstallKindOf(program.absolutePath().toStdString()))) {
        QMessageBox::information(nullptr, QCoreApplication::translate("COrvixApp", "提示"),
                                 QCoreApplication::translate("COrvixApp", "发现新版本，请立即更新"),
                                 QMessageBox::Ok);
        QProcess::startDetached(UpdateCopyPath(program.absolutePath()), {});
        app::LogProgramEnd("an update is pending; the update copy was started");
        return true;
    }

    instance_ = std::make_unique<SingleInstance>();
    if (!instance_->Claim()) {
        app::LogProgramEnd("another launcher of this player runs");
        return false;
    }
    // With the lock held no other launcher of this user runs: what is half-written is a dead
    // run's. A few folder listings, before anything else starts writing.
    if (instance_->Held()) {
        session::RemoveLeftovers(program.absoluteFilePath().toStdString());
    }
    dispatch_ = std::make_unique<CImpIDispatch>();
    // The update copy with an update pending reports its start, then asks first: when it starts
    // the setup program, the run ends before any window is built.
    if (update != 0) {
        session::StartReport::Process().Send(session::DefaultPortalClient());
        if (RunPendingSetup(session::DefaultPortalClient())) {
            app::LogProgramEnd("the update copy handed over to the setup program");
            return false;
        }
    }
    // The keyring is asked for the token key while the engine starts; the saved accounts, read
    // as the window is built, then find it at hand. An unlock prompt left open does not hold up
    // the program's end: the worker is left behind as the exchanges' are.
    platform::StartWorker([] { app::PrepareTokenKey(); });

    // The window's first pictures are decoded on a worker while the web engine starts, which the
    // window's page needs first thing. The start report goes out next, before the window is built
    // (beside the engine's start it slowed that down); the window's first exchanges follow it on
    // their workers.
    startupskin::Preload();
    webprofiles::ForAccount("");
    // After the engine's start, which puts the default signal handlers back.
    sessionEnd_ = std::make_unique<SessionEnd>();
    sessionEnd_->Watch();
    app::RenewCrashTrace();
    session::StartReport::Process().Send(session::DefaultPortalClient());

    COrvixDlg dialog(dispatch_.get(), nullptr, session::DefaultPortalClient(), &pendingUpdate);
    platform::StartupMark("window-built");
    dispatch_->SetActions(&dialog);
    QObject::connect(instance_.get(), &SingleInstance::ShowRequested, &dialog, [&dialog] {
        QCoreApplication::postEvent(&dialog, new QEvent(WM_SHOW_WINDOW));
    });
    // The window hides to the notification area, which would end QDialog::exec(): the run lasts
    // until the window is finished (the area's menu, or Escape) instead.
    QEventLoop run;
    QObject::connect(&dialog, &QDialog::finished, &run, &QEventLoop::quit);
    // The session's end (a signal or the session manager) ends the window as "关闭" does.
    QObject::connect(sessionEnd_.get(), &SessionEnd::EndRequested, &dialog, &COrvixDlg::EndSession);
    TraceStartup(dialog);
    session::StartReport::Process().Wait();  // answered by now, or had its moment
    if (line_.hidden) {
        dialog.StartHidden();  // the window's start and sign-in go on out of sight
    } else {
        dialog.show();
    }
    if (!sessionEnd_->Requested()) {
        run.exec();
    }
    dispatch_->SetActions(nullptr);
    app::LogProgramEnd(sessionEnd_->Requested() ? "the session ends" : "the window was closed");
    return false;
}

// The end, in this order: the pending update is recorded before its box shows, as the session may
// end while the box waits (an end request closes it); then the exchanges still out are stopped
// and their workers get a moment to end. The single-instance lock is handed to `main`, which lets
// it go last.
int COrvixApp::ExitInstance() {
    if (pendingUpdate) {
        app::WriteConfigString(app::kVersionSection, app::kUpdateKey, "1");
        if (!sessionEnd_ || !sessionEnd_->Requested()) {
            ShowUpdateBox();
        }
    }
    dispatch_.reset();
    api::StopAllTransfers();
    platform::WaitForWorkers(kWorkerWait);
    return 0;
}

std::unique_ptr<QLockFile> COrvixApp::TakeInstanceLock() {
    return instance_ ? instance_->TakeLock() : nullptr;
}

void COrvixApp::ShowUpdateBox() {
    QMessageBox box(QMessageBox::Information, QCoreApplication::applicationName(),
                    QStringLiteral("1"), QMessageBox::Ok);
    if (sessionEnd_) {
        QObject::connect(sessionEnd_.get(), &SessionEnd::EndRequested, &box, &QDialog::reject);
    }
    if (instance_) {
        // A second start finds this launcher still here: it brings the box forward.
        QObject::connect(instance_.get(), &SingleInstance::ShowRequested, &box, [&box] {
            box.raise();
            box.activateWindow();
        });
    }
    box.exec();
}
