#include "app/COrvixApp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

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
#include "session/StartReport.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/StartupSkin.h"
#include "ui/web/CImpIDispatch.h"
#include "ui/web/WebProfiles.h"

COrvixApp::COrvixApp() = default;
COrvixApp::~COrvixApp() = default;

bool COrvixApp::InitInstance() {
    const int update = app::ReadConfigFlag(app::kVersionSection, app::kUpdateKey);
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (ShouldHandOverUpdate(update, program.fileName(),
                             platform::InstallKindOf(program.absolutePath().toStdString()))) {
        QMessageBox::information(nullptr, QStringLiteral("提示"),
                                 QStringLiteral("发现新版本，请立即更新"), QMessageBox::Ok);
        QProcess::startDetached(UpdateCopyPath(program.absolutePath()), {});
        app::LogProgramEnd("an update is pending; the update copy was started");
        return true;
    }

    instance_ = std::make_unique<SingleInstance>();
    if (!instance_->Claim()) {
        app::LogProgramEnd("another launcher of this player runs");
        return false;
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
    // as the window is built, then find it at hand.
    tokenKey_ = std::jthread([] { app::PrepareTokenKey(); });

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
    dialog.show();
    if (!sessionEnd_->Requested()) {
        run.exec();
    }
    dispatch_->SetActions(nullptr);
    app::LogProgramEnd(sessionEnd_->Requested() ? "the session ends" : "the window was closed");
    return false;
}

int COrvixApp::ExitInstance() {
    instance_.reset();
    dispatch_.reset();
    if (pendingUpdate) {
        // Nobody is there to answer a box when the session ends; the key is written all the same.
        if (!sessionEnd_ || !sessionEnd_->Requested()) {
            QMessageBox::information(nullptr, QCoreApplication::applicationName(),
                                     QStringLiteral("1"), QMessageBox::Ok);
        }
        app::WriteConfigString(app::kVersionSection, app::kUpdateKey, "1");
    }
    return 0;
}
