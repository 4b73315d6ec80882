/*
 * Shows one web page in a captioned dialog whose title follows the page's. DoModal checks the
 * address, prepares the window and blocks until the dialog closes.
 */
#include "ui/web/CDlgPriv.h"

#include "session/PopupRules.h"
#include "ui/skin/EscapeKey.h"
#include "ui/web/CExplorer.h"

namespace {
const QSize kTemplateSize(476, 297);
}

CDlgPriv::CDlgPriv(CImpIDispatch* dispatch, QWidget* parent)
    : PageDialog(dispatch, parent, Qt::Dialog) {
    connect(Browser(), &CExplorer::titleChanged, this, &QWidget::setWindowTitle);
    CloseOnEscape(this, [this] { reject(); });
}

int CDlgPriv::DoModal() {
    if (!session::IsWebAddress(url.toStdString())) {
        return QDialog::Rejected;
    }
    OnInitDialog();
    return exec();
}

// The window manager adds the caption, so the dialog's client area is the page's size.
void CDlgPriv::OnInitDialog() {
    FitToPage(kTemplateSize);
    // Clears the title of an earlier run until the new page reports its own.
    setWindowTitle(QString());
    // Comes before Navigate, because a change of profile replaces the page and would lose a load
    // begun on the old one.
    Browser()->UseProfile(profile);
    Browser()->Navigate(
        QString::fromStdString(session::AddressWithToken(url.toStdString(), ssid.toStdString())));
}
