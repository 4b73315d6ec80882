/*
 * Passes the primary screen's size to the platform layer at the start, on a change of primary
 * screen and on a change of its geometry.
 */
#include "app/PrimaryScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/MachineFacts.h"

namespace {

void Tell(QScreen* screen) {
    const QSize size = screen ? screen->size() : QSize(0, 0);
    platform::SetPrimaryScreenSize(platform::ScreenSize{size.width(), size.height()});
}

void Watch(QScreen* screen) {
    Tell(screen);
    if (screen != nullptr) {
        // A former primary screen keeps this connection, so the comparison drops its later
        // changes.
        QObject::connect(screen, &QScreen::geometryChanged, qApp, [screen] {
            if (screen == QGuiApplication::primaryScreen()) {
                Tell(screen);
            }
        });
    }
}

}  // namespace

void FollowPrimaryScreen() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return;
    }
    Watch(QGuiApplication::primaryScreen());
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, qApp, Watch);
}
