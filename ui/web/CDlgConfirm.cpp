#include "ui/web/CDlgConfirm.h"

#include <QTimer>

#include "session/PopupRules.h"
#include "ui/skin/EscapeKey.h"
#include "ui/web/CExplorer.h"

namespace {
const QSize kTemplateSize(474, 296);
}

CDlgConfirm::CDlgConfirm(CImpIDispatch* dispatch, QWidget* parent)
    : PageDialog(dispatch, parent, Qt::Dialog | Qt::FramelessWindowHint) {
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
    FitToPage(kTemplateSize);
    if (!HasWindow()) {
        Browser()->UseProfile(profile);  // an open popup keeps its page
    }
    Browser()->Navigate(url);
}

// A closed popup shows nothing: its page goes, so that none of its scripts keep running hidden.
void CDlgConfirm::Close() {
    if (!HasWindow()) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        Browser()->Navigate(QStringLiteral("about:blank"));
        done(0);
    });
}
