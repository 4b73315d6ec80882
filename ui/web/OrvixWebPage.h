#pragma once

#include <QWebEnginePage>

class CImpIDispatch;

// The page class of every embedded browser: window.external for the portal's own origins,
// script boxes in the launcher's style.
class OrvixWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    OrvixWebPage(CImpIDispatch* dispatch, QObject* parent);

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& text) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& text) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& text,
                          const QString& defaultValue, QString* result) override;

private:
    CImpIDispatch* dispatch_;
    QStringList allowedOrigins_;
};
