#pragma once

#include "ui/web/PageDialog.h"

// The page popup: a borderless web page of the size the calling page chose, modal or modeless.
// The main window keeps one for its whole life; each opening starts it afresh from the values
// set last. An address that fails shows the launcher's own error page; Escape closes it.
class CDlgConfirm : public PageDialog {
    Q_OBJECT
public:
    CDlgConfirm(CImpIDispatch* dispatch, QWidget* parent);

    QString extra;  // kept, not used

    // Opens the popup at url. Only web addresses open. While the popup is open it is not opened
    // again: it goes to the new address and size, and the call returns at once. Otherwise a
    // modeless popup returns at once and a modal one when the popup has closed.
    void Open(bool modeless);
    // Ends the popup, if open, once the current call (maybe from its own page) has returned.
    void Close();

private:
    void OnInitDialog();
};
