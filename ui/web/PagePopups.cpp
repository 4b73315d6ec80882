#include "ui/web/PagePopups.h"

#include <QWidget>

#include "ui/web/CDlgConfirm.h"
#include "ui/web/CDlgFlash.h"
#include "ui/web/CDlgPriv.h"

PagePopups::PagePopups(CImpIDispatch* dispatch, QWidget* window)
    : QObject(window),
      window_(window),
      pagePopup_(new CDlgConfirm(dispatch, window)),
      privilegePage_(new CDlgPriv(dispatch, window)) {}

void PagePopups::ShowPagePopup(const QString& url, const QString& extra, int width, int height,
                               bool modeless) {
    pagePopup_->url = url;
    pagePopup_->extra = extra;
    pagePopup_->popupWidth = width;
    pagePopup_->popupHeight = height;
    pagePopup_->Open(modeless);
}

void PagePopups::UseProfile(QWebEngineProfile* profile) {
    pagePopup_->profile = profile;
    privilegePage_->profile = profile;
}

void PagePopups::ClosePagePopup() {
    pagePopup_->Close();
}

void PagePopups::PlayFlash(const QString& movie, const QString& query, int width, int height,
                           int seconds) {
    CDlgFlash dialog(window_);
    dialog.movie = movie;
    dialog.query = query;
    dialog.popupWidth = width;
    dialog.popupHeight = height;
    dialog.seconds = seconds;
    emit FlashOpening(&dialog);
    dialog.DoModal();
}

void PagePopups::ShowPrivilegePage(const QString& url, const QString& ssid, int width, int height) {
    if (privilegePage_->HasWindow()) {
        return;  // one privilege page at a time; the open one stays
    }
    privilegePage_->url = url;
    privilegePage_->ssid = ssid;
    privilegePage_->popupWidth = width;
    privilegePage_->popupHeight = height;
    privilegePage_->DoModal();
}

void PagePopups::ClosePrivilegePage() {
    if (privilegePage_->HasWindow()) {
        privilegePage_->close();
    }
}
