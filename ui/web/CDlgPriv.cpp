#include "ui/web/CDlgPriv.h"

#include "session/PopupRules.h"
#include "ui/skin/EscapeKey.h"
#include "ui/web/CExplorer.h"
#include "ui/web/PageErrorPanel.h"
#include "ui/web/PopupGeometry.h"

namespace {
const QSize kTemplateSize(476, 297);
}

CDlgPriv::CDlgPriv(CImpIDispatch* dispatch, QWidget* parent)
    : QDialog(parent),
      browser_(new CExplorer(dispatch, this)),
      error_(new PageErrorPanel(browser_)) {
    connect(browser_, &CExplorer::titleChanged, this, &QWidget::setWindowTitle);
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
    const QSize size = PopupSize(popupWidth, popupHeight, kTemplateSize, parentWidget());
    setFixedSize(size);
    browser_->setGeometry(rect());
    setWindowTitle(QString());
    browser_->UseProfile(profile);
    browser_->Navigate(
        QString::fromStdString(session::AddressWithToken(url.toStdString(), ssid.toStdString())));
}
