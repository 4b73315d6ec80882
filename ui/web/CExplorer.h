#pragma once

#include <QWebEngineView>

#include "session/PopupRules.h"

class CImpIDispatch;
class OrvixWebPage;
class QWebEngineProfile;

// An embedded browser that looks like part of the launcher: no context menu, no scroll bars, no
// browser shortcuts for reload, new window, open or print.
class CExplorer : public QWebEngineView {
    Q_OBJECT
public:
    // Without a profile the page is in the engine's default browser session.
    CExplorer(CImpIDispatch* dispatch, QWidget* parent, QWebEngineProfile* profile = nullptr);

    // The browser session of the page; a popup the page opens belongs in the same one.
    QWebEngineProfile* Profile() const;
    // Moves the browser to another session: a fresh page, nothing loaded yet. The old page goes
    // once the current call has returned, as the switch may come from that page's own call.
    void UseProfile(QWebEngineProfile* profile);

    void Navigate(const QString& address);
    void Refresh();

    // Runs script text in the page; skipped while no document has completed.
    void RunPageScript(const QString& script);
    // Calls a global function of the page with one text argument. While the page waits in a
    // bridge call (also during its load) the call goes back with that call's answer; otherwise
    // it is skipped while no document has completed.
    void CallPageFunction(const QString& name, const QString& argument);

    bool HasDocument() const { return hasDocument_; }

signals:
    // A document of the page finished loading; complete is false when it failed.
    void DocumentComplete(bool complete);
    // The page failed because its server could not be reached (refused, no route, no name).
    void PageUnreachable();
    // A load failed for any reason but being stopped or replaced by another.
    void PageFailed(const QUrl& url, session::PageFailure failure, int httpStatus);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchPage();

    CImpIDispatch* dispatch_;
    bool hasDocument_ = false;
};
