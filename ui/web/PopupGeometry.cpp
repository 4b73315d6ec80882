/*
 * Picks the screen a popup belongs to and has the asked size clamped to its available area.
 */
#include "ui/web/PopupGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "session/PopupRules.h"

QSize PopupSize(long long width, long long height, QSize fallback, const QWidget* near) {
    const QScreen* screen = near != nullptr ? near->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the fallback size also serves as the limit.
    const QSize room = screen != nullptr ? screen->availableGeometry().size() : fallback;
    const session::PopupSize size = session::ClampPopupSize(
        width, height, {fallback.width(), fallback.height()}, {room.width(), room.height()});
    return {size.width, size.height};
}
