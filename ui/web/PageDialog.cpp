/*
 * Puts a browser and its error panel in a dialog and sizes both to the popup.
 */
#include "ui/web/PageDialog.h"

#include "ui/web/CExplorer.h"
#include "ui/web/PageErrorPanel.h"
#include "ui/web/PopupGeometry.h"

PageDialog::PageDialog(CImpIDispatch* dispatch, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags),
      browser_(new CExplorer(dispatch, this)),
      error_(new PageErrorPanel(browser_)) {}

void PageDialog::FitToPage(QSize templateSize) {
    setFixedSize(PopupSize(popupWidth, popupHeight, templateSize, parentWidget()));
    // No layout manages the browser, so it takes the dialog's new rect by hand.
    browser_->setGeometry(rect());
}
