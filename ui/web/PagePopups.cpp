/*
 * Opens a window's popups on behalf of its pages. The page popup and the privilege page are built
 * on first use, then refilled with new values and reopened, while a Flash popup lives only for one
 * call. The window's profile is stored here and copied into both kept dialogs, whether they are
 * built before or after it is set.
 */
#include "ui/web/PagePopups.h"

#include <QWidget>

#include "platform/Log.h"

#include "ui/web/CDlgConfirm.h"
#include "ui/web/CDlgFlash.h"
#include "ui/web/CDlgPriv.h"

PagePopups::PagePopups(CImpIDispatch* dispatch, QWidget* window)
    : QObject(window), dispatch_(dispatch), window_(window) {}

CDlgConfirm* PagePopups::PagePopup() {
    if (pagePopup_ == nullptr) {
        // The window is handed over as parent and the pointer kept, so later calls reuse the same
        // dialog.
        pagePopup_ = new CDlgConfirm(dispatch_, window_);
        pagePopup_->profile = profile_;
    }
    return pagePopup_;
}

CDlgPriv* PagePopups::PrivilegePage() {
    if (privilegePage_ == nullptr) {
        privilegePage_ = new CDlgPriv(dispatch_, window_);
        privilegePage_->profile = profile_;
    }
    return privilegePage_;
}

void PagePopups::ShowPagePopup(const QString& url, const QString& extra, int width, int height,
                               bool modeless) {
    CDlgConfirm* popup = PagePopup();
    popup->url = url;
    popup->extra = extra;
    popup->popupWidth = width;
    popup->popupHeight = height;
    // Logged before Open, which in the modal case returns only once the popup has closed.
    platform::LogInfo("web", "page popup " + std::to_string(width) + "x" + std::to_string(height) +
                                 (modeless ? " modeless: " : " modal: ") + url.toStdString());
    popup->Open(modeless);
}

void PagePopups::UseProfile(QWebEngineProfile* profile) {
    profile_ = profile;
    // Dialogs built earlier hold their own copy of the profile and need the new one; those not yet
    // built pick it up from profile_.
    if (pagePopup_ != nullptr) {
        pagePopup_->profile = profile;
    }
    if (privilegePage_ != nullptr) {
        privilegePage_->profile = profile;
    }
}

void PagePopups::ClosePagePopup() {
    if (pagePopup_ != nullptr) {
        pagePopup_->Close();
    }
}

void PagePopups::PlayFlash(const QString& movie, const QString& query, int width, int height,
                           int seconds) {
    // The dialog sits on the stack: DoModal blocks until it closes, and it is destroyed on return.
    // A receiver of FlashOpening must not keep the pointer beyond that.
    CDlgFlash dialog(window_);
    dialog.movie = movie;
    dialog.query = query;
    dialog.popupWidth = width;
    dialog.popupHeight = height;
    dialog.seconds = seconds;
    emit FlashOpening(&dialog);
    platform::LogInfo("web", "Flash popup " + std::to_string(width) + "x" + std::to_string(height) +
                                 " for " + std::to_string(seconds) + " s: " + movie.toStdString());
    dialog.DoModal();
    platform::LogInfo("web", "Flash popup closed");
}

void PagePopups::ShowPrivilegePage(const QString& url, const QString& ssid, int width, int height) {
    CDlgPriv* page = PrivilegePage();
    // DoModal runs a nested event loop, so another request can arrive while the page is open.
    // Returning before the fields are set leaves the open page's values alone.
    if (page->HasWindow()) {
        return;  // one privilege page at a time; the open one stays
    }
    page->url = url;
    page->ssid = ssid;
    page->popupWidth = width;
    page->popupHeight = height;
    platform::LogInfo("web", "privilege page: " + url.toStdString());
    page->DoModal();
    platform::LogInfo("web", "privilege page closed");
}

void PagePopups::ClosePrivilegePage() {
    if (privilegePage_ != nullptr && privilegePage_->HasWindow()) {
        privilegePage_->close();
    }
}
