#include <QApplication>
#include <QDesktopServices>
#include <QLockFile>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/COrvixApp.h"
#include "app/CommandLine.h"
#include "app/DisplayPlatform.h"
#include "app/EngineFlags.h"
#include "app/PrimaryScreen.h"
#include "app/ProgramLog.h"
#include "platform/InstallLayout.h"
#include "platform/Log.h"
#include "platform/Shell.h"
#include "platform/StartupMarks.h"
#include "platform/Workers.h"
#include "ui/base/Language.h"
#include "ui/web/NetworkProxy.h"
#include "ui/web/WebSchemes.h"

namespace {

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int n = 0; n < argc; ++n) {
        arguments << QString::fromLocal8Bit(argv[n]);
    }
    return arguments;
}

struct RunEnd {
    int status = 0;
    std::unique_ptr<QLockFile> instanceLock;
};

// The run, up to the application object's end, where the web engine writes the accounts' web
// sessions to disk.
RunEnd Run(int argc, char** argv, const app::CommandLine& line, bool gpuOff) {
    RegisterWebSchemes();  // before the application object
    const std::optional<std::string> chosenPlatform =
        app::ChosenPlatform(app::CurrentDisplayEnvironment());
    if (chosenPlatform) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*chosenPlatform));
    }
    QApplication application(argc, argv);
    if (chosenPlatform) {
        qunsetenv("QT_QPA_PLATFORM");  // programs the launcher starts choose for themselves
    }
    QApplication::setApplicationName(QStringLiteral("Orvix"));
    QApplication::setApplicationVersion(QStringLiteral(ORVIX_VERSION));
    language::Install(language::FromDesktop());  // before the first window and the first page
    app::LogStartFacts();
    if (gpuOff) {
        platform::LogInfo("program",
                          "the engine's hardware acceleration is off (ORVIX_DISABLE_GPU)");
    }
    if (!platform::EnterWorkFolder(QCoreApplication::applicationDirPath().toStdString())) {
        std::fprintf(stderr,
                     "Orvix: cannot use the folder %s; Orvix.ini stays in the current one\n",
                     platform::UserDataFolder().c_str());
    }
    FollowPrimaryScreen();
    netproxy::ApplyProxyDecision();  // before the first exchange and the first page
    const netproxy::ProxyFollower proxyFollower;
    platform::SetUrlOpener([](const std::string& url) {
        QDesktopServices::openUrl(
            QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
    });

    platform::StartupMark("application-ready");
    COrvixApp app(line);
    app.InitInstance();
    const int status = app.ExitInstance();
    return {status, app.TakeInstanceLock()};
}

}  // namespace

int main(int argc, char** argv) {
    platform::StartupMark("main");
    // Help, version and a wrong option end here, before any display or engine is touched.
    const app::CommandLineOutcome command =
        app::ParseCommandLine(Arguments(argc, argv), QStringLiteral(ORVIX_VERSION));
    if (command.endNow) {
        std::fputs(command.text.toLocal8Bit().constData(),
                   command.exitStatus == 0 ? stdout : stderr);
        return command.exitStatus;
    }
    // The log first: Qt's own start may already have something to say.
    app::StartProgramLog(command.line);
    const bool gpuOff = app::ApplyGpuChoice();  // before the engine reads its flags
    RunEnd end = Run(argc, argv, command.line, gpuOff);
    // Last: until here a second launcher defers to this one, so no two write the same files.
    end.instanceLock.reset();
    if (platform::RunningWorkers() > 0) {
        // A worker that did not end in time would run on while static objects and the libraries'
        // clean-up go away; the process leaves without them instead.
        std::fflush(nullptr);
        std::_Exit(end.status);
    }
    return end.status;
}
