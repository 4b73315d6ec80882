#pragma once

#include <QWebEnginePage>

#include <optional>
#include <vector>

#include "ui/web/BridgeChannel.h"

class CImpIDispatch;
class QWebEngineProfile;

// The page class of every embedded browser: window.external for the portal's own origins,
// script boxes in the launcher's style.
class OrvixWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // A page in the browser session of the given profile.
    OrvixWebPage(CImpIDispatch* dispatch, QWebEngineProfile* profile, QObject* parent);

    // While the page waits for a bridge answer, a call of one of its functions travels with the
    // answer (its script cannot run before); false otherwise.
    bool CallWithAnswer(const QString& name, const QString& argument);

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& text) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& text) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& text,
                          const QString& defaultValue, QString* result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceId) override;

private:
    CImpIDispatch* dispatch_;
    QStringList allowedOrigins_;
    // Calls gathered for the answer being made; none while no bridge call waits.
    std::optional<std::vector<bridge::PageCall>> callsWithAnswer_;
};
