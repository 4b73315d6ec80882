#include "ui/web/PageMessageBox.h"

#include <QMessageBox>

namespace {
PageMessagePresenter presenter;
}

QString AskingPage(const QUrl& securityOrigin) {
    const QString host = securityOrigin.host();
    if (host.isEmpty()) {
        const QString text = securityOrigin.toDisplayString();
        return text.isEmpty() ? QStringLiteral("null") : text;
    }
    const int port = securityOrigin.port();
    const bool ownPort =
        port == -1 || port == (securityOrigin.scheme() == QLatin1String("https") ? 443 : 80);
    return ownPort ? host : host + QLatin1Char(':') + QString::number(port);
}

// The page's text in a plain-text label: Qt's automatic format would draw markup from any frame
// in the launcher's style, with links the desktop opens on a click.
void ShowPageMessage(QWidget* owner, const QUrl& securityOrigin, const QString& text) {
    const QString asking = AskingPage(securityOrigin);
    if (presenter) {
        presenter(owner, asking, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, asking, asking + QStringLiteral("\n\n") + text,
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

PageMessagePresenter SetPageMessagePresenter(PageMessagePresenter replacement) {
    std::swap(presenter, replacement);
    return replacement;
}
