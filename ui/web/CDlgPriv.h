#pragma once

#include "ui/web/PageDialog.h"

// The privilege page: a captioned dialog with a web page of the given size, signed with the
// session token when one is given. An address that fails shows the launcher's own error page;
// Escape closes it.
class CDlgPriv : public PageDialog {
    Q_OBJECT
public:
    CDlgPriv(CImpIDispatch* dispatch, QWidget* parent);

    QString ssid;  // empty: the page gets no token

    // Runs the page modally; only web addresses open.
    int DoModal();

private:
    void OnInitDialog();
};
