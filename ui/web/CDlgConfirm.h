#pragma once

#include <QDialog>

class CExplorer;
class CImpIDispatch;
class PageErrorPanel;
class QWebEngineProfile;

// The page popup: a borderless web page of the size the calling page chose, modal or modeless.
// The main window keeps one for its whole life; each opening starts it afresh from the values
// set last. An address that fails shows the launcher's own error page; Escape closes it.
class CDlgConfirm : public QDialog {
    Q_OBJECT
public:
    CDlgConfirm(CImpIDispatch* dispatch, QWidget* parent);

    QString url;
    QString extra;  // kept, not used
    int popupWidth = 0;
    int popupHeight = 0;
    QWebEngineProfile* profile = nullptr;  // the opener's browser session; null: the default

    // Opens the popup at url. Only web addresses open. While the popup is open it is not opened
    // again: it goes to the new address and size, and the call returns at once. Otherwise a
    // modeless popup returns at once and a modal one when the popup has closed.
    void Open(bool modeless);
    // Ends the popup, if open, once the current call (maybe from its own page) has returned.
    void Close();

    bool HasWindow() const { return isVisible(); }
    CExplorer* Browser() const { return browser_; }
    PageErrorPanel* ErrorPanel() const { return error_; }

private:
    void OnInitDialog();

    CExplorer* browser_;
    PageErrorPanel* error_;  // over the browser while its address fails
};
