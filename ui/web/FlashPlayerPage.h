#pragma once

#include <QWebEnginePage>

// The page of the Flash popup: the player and the movie, and nothing of the launcher but the
// movie's fscommand(command, args). It never gets window.external, and it stays on its own
// address space: the movie cannot navigate it elsewhere.
class FlashPlayerPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit FlashPlayerPage(QObject* parent);

    // The player page served at flashscheme::PlayerPageAddress.
    static QString PageText();

signals:
    void FSCommand(const QString& command, const QString& args);
    // The player has the movie's header: it knows the movie's first frame from now on.
    void MovieLoaded();

protected:
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& text,
                          const QString& defaultValue, QString* result) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};
