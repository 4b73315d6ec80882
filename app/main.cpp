#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <cstdio>

#include "app/COrvixApp.h"
#include "app/DisplayPlatform.h"
#include "app/PrimaryScreen.h"
#include "platform/InstallLayout.h"
#include "platform/Shell.h"
#include "platform/StartupMarks.h"
#include "ui/web/WebSchemes.h"

int main(int argc, char** argv) {
    platform::StartupMark("main");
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
    if (!platform::EnterWorkFolder(QCoreApplication::applicationDirPath().toStdString())) {
        std::fprintf(stderr,
                     "Orvix: cannot use the folder %s; Orvix.ini stays in the current one\n",
                     platform::UserDataFolder().c_str());
    }
    FollowPrimaryScreen();
    platform::SetUrlOpener([](const std::string& url) {
        QDesktopServices::openUrl(
            QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
    });

    platform::StartupMark("application-ready");
    COrvixApp app;
    app.InitInstance();
    return app.ExitInstance();
}
