#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "api/HttpClient.h"
#include "app/COrvixApp.h"
#include "app/PrimaryScreen.h"
#include "platform/Shell.h"

int main(int argc, char** argv) {
    api::EnsureHttpInitialised();  // before any thread
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvix"));
    FollowPrimaryScreen();
    platform::SetUrlOpener([](const std::string& url) {
        QDesktopServices::openUrl(
            QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
    });

    COrvixApp app;
    app.InitInstance();
    return app.ExitInstance();
}
