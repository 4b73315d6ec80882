/*
 * Shows web pages in a widget, reports how their loads end and passes script calls into them. The
 * page's loading events are logged and turned into PageUnreachable and PageFailed, while the
 * view's own start and finish signals keep hasDocument_, which decides whether RunPageScript does
 * anything. UseProfile swaps the page for one of another profile, so WatchPage has to connect to
 * the new page, whereas the view's connections carry over. Key presses are filtered on the
 * engine's child widgets before the page gets them.
 */
#include "ui/web/CExplorer.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <optional>

#include "platform/Log.h"
#include "platform/StartupMarks.h"
#include "ui/web/BrowserShortcuts.h"
#include "ui/web/OrvixWebPage.h"
#include "ui/web/PageScript.h"

namespace {

constexpr int kAborted = -3;  // the engine's code for a load stopped or replaced by another
constexpr int kNameNotResolved = -105;
constexpr int kNameResolutionFailed = -137;
// Only the launcher's own guard blocks requests (ui/web/CleartextGuard.h).
constexpr int kBlockedByClient = -20;

// The domain decides first; the code is read only for connection and internal errors. So -105 as a
// connection error gives NoSuchHost, -20 as an internal error gives Cleartext, and -3 as an
// internal error gives nothing, which means there is no failure to report.
std::optional<session::PageFailure> FailureOf(QWebEngineLoadingInfo::ErrorDomain domain, int code) {
    using session::PageFailure;
    switch (domain) {
        case QWebEngineLoadingInfo::HttpErrorDomain:
            return PageFailure::Unreachable;
        case QWebEngineLoadingInfo::ConnectionErrorDomain:
            return code == kNameNotResolved || code == kNameResolutionFailed
                       ? PageFailure::NoSuchHost
                       : PageFailure::Unreachable;
        case QWebEngineLoadingInfo::DnsErrorDomain:
            return PageFailure::NoSuchHost;
        case QWebEngineLoadingInfo::CertificateErrorDomain:
            return PageFailure::Insecure;
        case QWebEngineLoadingInfo::HttpStatusCodeDomain:
            return PageFailure::HttpStatus;
        case QWebEngineLoadingInfo::InternalErrorDomain:
            if (code == kAborted) {
                return std::nullopt;
            }
            return code == kBlockedByClient ? PageFailure::Cleartext : PageFailure::Other;
        default:
            return PageFailure::Other;
    }
}

// Every browser's loads, the main page's and the popups'; the address is masked by the log.
void LogLoading(const QWebEngineLoadingInfo& info) {
    // A user name and password inside the address are taken out before it reaches the log.
    const std::string address = info.url().toString(QUrl::RemoveUserInfo).toStdString();
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            platform::LogDebug("web", "page loading: " + address);
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            platform::LogInfo("web", "page loaded: " + address);
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            platform::LogWarning("web", "page failed (" + std::to_string(info.errorCode()) + " " +
                                            info.errorString().toStdString() + "): " + address);
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            platform::LogDebug("web", "page load stopped: " + address);
            break;
    }
}

}  // namespace

CExplorer::CExplorer(CImpIDispatch* dispatch, QWidget* parent, QWebEngineProfile* profile)
    : QWebEngineView(parent), dispatch_(dispatch) {
    setPage(new OrvixWebPage(
        dispatch, profile != nullptr ? profile : QWebEngineProfile::defaultProfile(), this));
    setContextMenuPolicy(Qt::NoContextMenu);
    // Has to follow setPage, since it connects to whichever page is current.
    WatchPage();
    connect(this, &QWebEngineView::loadStarted, this, [this] {
        platform::StartupMark("page-load-started");
        // From here until the load finishes, RunPageScript drops its scripts.
        hasDocument_ = false;
    });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // Set before the signal goes out, so a slot of DocumentComplete can already run scripts in
        // the page.
        hasDocument_ = ok;
        emit DocumentComplete(ok);
    });
}

QWebEngineProfile* CExplorer::Profile() const {
    return page()->profile();
}

void CExplorer::UseProfile(QWebEngineProfile* profile) {
    // Null or the present profile keeps the page and its document.
    if (profile == nullptr || profile == Profile()) {
        return;
    }
    QWebEnginePage* old = page();
    // The new page has no document until a load of its own has finished.
    hasDocument_ = false;
    setPage(new OrvixWebPage(dispatch_, profile, this));
    WatchPage();
    // Deferred deletion lets a call or signal of the old page that is still running return first.
    old->deleteLater();
}

// A stopped or replaced load is no failure to reach the server: only these domains count.
void CExplorer::WatchPage() {
    connect(page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                LogLoading(info);
                if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus) {
                    return;
                }
                const auto domain = info.errorDomain();
                if (domain == QWebEngineLoadingInfo::ConnectionErrorDomain ||
                    domain == QWebEngineLoadingInfo::DnsErrorDomain ||
                    domain == QWebEngineLoadingInfo::HttpErrorDomain) {
                    emit PageUnreachable();
                }
                // Independent of the signal above: a refused connection raises both, an HTTP
                // status error only PageFailed, and an aborted load neither.
                if (const auto failure = FailureOf(domain, info.errorCode())) {
                    emit PageFailed(info.url(), *failure, info.errorCode());
                }
            });
}

void CExplorer::Navigate(const QString& address) {
    platform::StartupMark("page-requested");
    setUrl(QUrl(address));
}

void CExplorer::Refresh() {
    reload();
}

void CExplorer::RunPageScript(const QString& script) {
    // Without a loaded document the script is dropped, not kept for later.
    if (hasDocument_) {
        page()->runJavaScript(script);
    }
}

void CExplorer::CallPageFunction(const QString& name, const QString& argument) {
    // When the page takes the call along with a bridge answer, nothing more is run here, or the
    // function would be called twice. Otherwise the call goes as a script, which needs a loaded
    // document.
    if (auto* own = qobject_cast<OrvixWebPage*>(page());
        own && own->CallWithAnswer(name, argument)) {
        return;
    }
    RunPageScript(CallFunctionScript(name, argument));
}

// The engine draws into a child widget that it creates (and replaces) by itself; keys reach that
// child first, so the filter goes on every child as it arrives.
bool CExplorer::event(QEvent* event) {
    // ChildPolished comes when the child is fully built, whereas ChildAdded can arrive during its
    // construction. Installing the same filter again does not make it run twice.
    if (event->type() == QEvent::ChildPolished) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
            child->installEventFilter(this);
        }
    }
    return QWebEngineView::event(event);
}

bool CExplorer::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends ShortcutOverride before KeyPress. Accepting it claims the key for the focused
    // widget, so no shortcut of the window fires; the KeyPress that follows is then stopped here
    // too, as returning true keeps it from the child.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsSwallowedShortcut(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QWebEngineView::eventFilter(watched, event);
}
