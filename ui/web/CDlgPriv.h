#pragma once

#include <QDialog>

class CExplorer;
class CImpIDispatch;
class PageErrorPanel;
class QWebEngineProfile;

// The privilege page: a captioned dialog with a web page of the given size, signed with the
// session token when one is given. An address that fails shows the launcher's own error page;
// Escape closes it.
class CDlgPriv : public QDialog {
    Q_OBJECT
public:
    CDlgPriv(CImpIDispatch* dispatch, QWidget* parent);

    QString url;
    QString ssid;  // empty: the page gets no token
    int popupWidth = 0;
    int popupHeight = 0;
    QWebEngineProfile* profile = nullptr;  // the opener's browser session; null: the default

    // Runs the page modally; only web addresses open.
    int DoModal();
    bool HasWindow() const { return isVisible(); }
    CExplorer* Browser() const { return browser_; }
    PageErrorPanel* ErrorPanel() const { return error_; }

private:
    void OnInitDialog();

    CExplorer* browser_;
    PageErrorPanel* error_;  // over the browser while its address fails
};
