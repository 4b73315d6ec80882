#include "ui/web/OrvixWebPage.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/Log.h"
#include "ui/web/BridgeChannel.h"
#include "ui/web/BridgeOrigins.h"
#include "ui/web/BridgeWait.h"
#include "ui/web/CertificateTrust.h"
#include "ui/web/CleartextGuard.h"
#include "ui/web/NetworkProxy.h"
#include "ui/web/PageMessageBox.h"

OrvixWebPage::OrvixWebPage(CImpIDispatch* dispatch, QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), dispatch_(dispatch), allowedOrigins_(BridgeOrigins()) {
    bridgewait::Install(profile);
    cleartextguard::Install(profile);
    netproxy::AnswerProxyPasswords(this);
    certtrust::FollowSystemStore(this);
    settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);

    QWebEngineScript external;
    external.setName(QStringLiteral("orvix-external"));
    external.setInjectionPoint(QWebEngineScript::DocumentCreation);
    external.setWorldId(QWebEngineScript::MainWorld);
    external.setRunsOnSubFrames(true);
    external.setSourceCode(bridge::InjectedScript(allowedOrigins_));
    scripts().insert(external);
}

// The origin is the asking frame's, which may be another site's than the page's.
void OrvixWebPage::javaScriptAlert(const QUrl& securityOrigin, const QString& text) {
    ShowPageMessage(QWebEngineView::forPage(this), securityOrigin, text);
}

// The box has only OK, so the page is told that it was accepted.
bool OrvixWebPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& text) {
    ShowPageMessage(QWebEngineView::forPage(this), securityOrigin, text);
    return true;
}

bool OrvixWebPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& text,
                                    const QString& defaultValue, QString* result) {
    const std::optional<QJsonObject> request = bridge::ParseRequest(text);
    if (!request) {
        return QWebEnginePage::javaScriptPrompt(securityOrigin, text, defaultValue, result);
    }
    // A frame of another origin may have copied the prompt text: it gets no answer.
    const QString origin = OriginOf(securityOrigin);
    if (dispatch_ == nullptr || !allowedOrigins_.contains(origin)) {
        return false;
    }
    // The page's script waits in this prompt, so nothing run through the engine would reach it
    // before the call returns; calls of its functions made meanwhile go back with the answer.
    callsWithAnswer_.emplace();
    const QString answer = bridge::Answer(*dispatch_, *request, origin);
    const std::vector<bridge::PageCall> calls = std::move(*callsWithAnswer_);
    callsWithAnswer_.reset();
    *result = calls.empty() ? answer : bridge::WithPageCalls(answer, calls);
    return true;
}

// The page's errors are what support asks for; its chatter only with --verbose.
void OrvixWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                            const QString& message, int lineNumber,
                                            const QString& sourceId) {
    const std::string line = "console " + message.toStdString() + " (" + sourceId.toStdString() +
                             ":" + std::to_string(lineNumber) + ")";
    if (level == ErrorMessageLevel) {
        platform::LogWarning("web", line);
    } else {
        platform::LogDebug("web", line);
    }
}

bool OrvixWebPage::CallWithAnswer(const QString& name, const QString& argument) {
    if (!callsWithAnswer_) {
        return false;
    }
    callsWithAnswer_->push_back({name, argument});
    return true;
}
