#include "ui/web/CExplorer.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>

#include "platform/StartupMarks.h"
#include "ui/web/BrowserShortcuts.h"
#include "ui/web/OrvixWebPage.h"
#include "ui/web/PageScript.h"

CExplorer::CExplorer(CImpIDispatch* dispatch, QWidget* parent, QWebEngineProfile* profile)
    : QWebEngineView(parent), dispatch_(dispatch) {
    setPage(new OrvixWebPage(
        dispatch, profile != nullptr ? profile : QWebEngineProfile::defaultProfile(), this));
    setContextMenuPolicy(Qt::NoContextMenu);
    WatchPage();
    connect(this, &QWebEngineView::loadStarted, this, [this] {
        platform::StartupMark("page-load-started");
        hasDocument_ = false;
    });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        hasDocument_ = ok;
        emit DocumentComplete(ok);
    });
}

QWebEngineProfile* CExplorer::Profile() const {
    return page()->profile();
}

void CExplorer::UseProfile(QWebEngineProfile* profile) {
    if (profile == nullptr || profile == Profile()) {
        return;
    }
    QWebEnginePage* old = page();
    hasDocument_ = false;
    setPage(new OrvixWebPage(dispatch_, profile, this));
    WatchPage();
    old->deleteLater();
}

// A stopped or replaced load is no failure to reach the server: only these domains count.
void CExplorer::WatchPage() {
    connect(page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                const auto domain = info.errorDomain();
                if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
                    (domain == QWebEngineLoadingInfo::ConnectionErrorDomain ||
                     domain == QWebEngineLoadingInfo::DnsErrorDomain ||
                     domain == QWebEngineLoadingInfo::HttpErrorDomain)) {
                    emit PageUnreachable();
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
    if (hasDocument_) {
        page()->runJavaScript(script);
    }
}

void CExplorer::CallPageFunction(const QString& name, const QString& argument) {
    if (auto* own = qobject_cast<OrvixWebPage*>(page());
        own && own->CallWithAnswer(name, argument)) {
        return;
    }
    RunPageScript(CallFunctionScript(name, argument));
}

// The engine draws into a child widget that it creates (and replaces) by itself; keys reach that
// child first, so the filter goes on every child as it arrives.
bool CExplorer::event(QEvent* event) {
    if (event->type() == QEvent::ChildPolished) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
            child->installEventFilter(this);
        }
    }
    return QWebEngineView::event(event);
}

bool CExplorer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsSwallowedShortcut(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QWebEngineView::eventFilter(watched, event);
}
