/*
 * Loads the privilege list on a worker, passes its icons to the strip and turns a click's index
 * into a popup page. Load empties the entries and numbers the request, OnLoaded fills them again,
 * and Open reads them. Icon positions and entries_ share one order, which is what makes the index
 * valid.
 */
#include "ui/main/PrivilegeController.h"

#include "session/AccountSession.h"
#include "session/DownloadImage.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/PrivilegeIconLoader.h"
#include "ui/main/PrivilegeStrip.h"
#include "ui/web/PagePopups.h"

PrivilegeController::PrivilegeController(PrivilegeStrip* strip, PagePopups& popups,
                                         const session::AccountSession& account,
                                         session::PortalClient& portal, QObject* parent)
    : QObject(parent), strip_(strip), popups_(popups), account_(account), portal_(portal) {
    connect(strip_, &PrivilegeStrip::IconClicked, this, &PrivilegeController::Open);
}

void PrivilegeController::Load(const std::string& token) {
    strip_->SetSignedIn(account_.signedIn());
    entries_.clear();
    const int request = ++request_;
    // The token is copied into the worker, but the portal goes by reference and must outlive the
    // work.
    uibase::RunInBackground(
        this,
        [token, &portal = portal_] {
            return LoadPrivilegeIconSet(portal, token, session::PictureCacheFolder());
        },
        [this, request](const PrivilegeIconSet& set) {
            // After two quick loads, request_ is 2, so a late answer to request 1 is dropped
            // without a Loaded signal.
            if (request == request_) {
                OnLoaded(set);
            }
        });
}

// An empty or failed list keeps the icons' pictures, but they open nothing.
void PrivilegeController::OnLoaded(const PrivilegeIconSet& set) {
    entries_ = set.entries;
    if (!set.entries.empty()) {
        strip_->SetIcons(set.icons);
    }
    emit Loaded(set.loaded);
}

void PrivilegeController::Open(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) {
        return;
    }
    const session::PrivilegeEntry& entry = entries_[static_cast<std::size_t>(index)];
    popups_.ShowPrivilegePage(QString::fromStdString(entry.url), QString(), entry.width,
                              entry.height);
}
