#include "ui/web/CDlgConfirm.h"

#include <QTimer>

#include "session/PopupRules.h"
#include "ui/skin/EscapeKey.h"
#include "ui/web/CExplorer.h"
#include "ui/web/PageErrorPanel.h"
#include "ui/web/PopupGeometry.h"

namespace {
const QSize kTemplateSize(474, 296);
}

CDlgConfirm::CDlgConfirm(CImpIDispatch* dispatch, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      browser_(new CExplorer(dispatch, this)),
      error_(new PageErrorPanel(browser_)) {
    // Escape ends the popup as its page's tovix_close would, a modal call returning with it.
    CloseOnEscape(this, [this] { Close(); });
}

void CDlgConfirm::Open(bool modeless) {
    if (!session::IsWebAddress(url.toStdString())) {
        return;
    }
    const bool open = HasWindow();
    OnInitDialog();
    if (open) {
        raise();
        activateWindow();
    } else if (modeless) {
        setModal(false);
        show();
    } else {
        exec();
    }
}

// The dialog keeps its place; its size is the page's, the browser fills it.
void CDlgConfirm::OnInitDialog() {
    const QSize size = PopupSize(popupWidth, popupHeight, kTemplateSize, parentWidget());
    setFixedSize(size);
    browser_->setGeometry(rect());
    if (!HasWindow()) {
        browser_->UseProfile(profile);  // an open popup keeps its page
    }
    browser_->Navigate(url);
}

// A closed popup shows nothing: its page goes, so that none of its scripts keep running hidden.
void CDlgConfirm::Close() {
    if (!HasWindow()) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        browser_->Navigate(QStringLiteral("about:blank"));
        done(0);
    });
}
