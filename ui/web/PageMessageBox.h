#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// How a page's alert() and confirm() reach the player: a box with an error icon and only an OK
// button, which names the page that asks (its host, as the box's title and its first line) and
// shows the page's text as plain text: no markup, no links, whatever frame asks. Tests put a
// recorder in place of the box.
using PageMessagePresenter =
    std::function<void(QWidget* owner, const QString& asking, const QString& text)>;

// The page that asks, as the box names it: the host of its origin with a port other than the
// scheme's own; "null" for an origin that has none (a sandboxed frame).
QString AskingPage(const QUrl& securityOrigin);

void ShowPageMessage(QWidget* owner, const QUrl& securityOrigin, const QString& text);
PageMessagePresenter SetPageMessagePresenter(PageMessagePresenter presenter);
