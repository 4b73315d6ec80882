#pragma once

#include <QDialog>

class CExplorer;
class CImpIDispatch;
class PageErrorPanel;
class QWebEngineProfile;

// What the page popup and the privilege page share: a dialog that is all web page, of the size
// the caller chose, in the opener's browser session, with the launcher's own error page over the
// browser while its address fails.
class PageDialog : public QDialog {
    Q_OBJECT
public:
    QString url;
    int popupWidth = 0;
    int popupHeight = 0;
    QWebEngineProfile* profile = nullptr;  // the opener's browser session; null: the default

    bool HasWindow() const { return isVisible(); }
    CExplorer* Browser() const { return browser_; }
    PageErrorPanel* ErrorPanel() const { return error_; }

protected:
    PageDialog(CImpIDispatch* dispatch, QWidget* parent, Qt::WindowFlags flags);

    // The page's size (or the template's, where the caller chose none); the browser fills it.
    void FitToPage(QSize templateSize);

private:
    CExplorer* browser_;
    PageErrorPanel* error_;  // over the browser while its address fails
};
