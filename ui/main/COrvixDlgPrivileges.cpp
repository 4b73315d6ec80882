// The privilege icons of the profile header and the pages they open.
#include "session/DownloadImage.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/PrivilegeIconLoader.h"
#include "ui/main/PrivilegeStrip.h"
#include "ui/skin/CButtonST.h"
#include "ui/web/PagePopups.h"

using namespace mainlayout;

void COrvixDlg::CreatePrivilegeButtons() {
    privilegeStrip_ = new PrivilegeStrip(ControlRect(IDC_PRIVILEGE_PLACEHOLDER), this);
    for (int i = 0; i < static_cast<int>(session::kPrivilegeButtonCount); ++i) {
        controls_[session::kFirstPrivilegeButtonId + i] = privilegeStrip_->Button(i);
    }
    connect(privilegeStrip_, &PrivilegeStrip::IconClicked, this,
            [this](int index) { OnCommand(session::kFirstPrivilegeButtonId + index); });
}

// The icons move with the state at once; the list and its pictures follow from a worker. The
// old list goes at once: until the new one is in, no icon opens the previous player's page.
void COrvixDlg::LoadPrivilegeIcons(const std::string& token) {
    privilegeStrip_->SetSignedIn(IsSignedIn());
    privileges_.clear();
    const int request = ++privilegeRequest_;
    uibase::RunInBackground(
        this,
        [token, &portal = portal_] {
            return LoadPrivilegeIconSet(portal, token, session::PictureCacheFolder());
        },
        [this, request](const PrivilegeIconSet& set) {
            if (request == privilegeRequest_) {
                OnPrivilegeIconsLoaded(set);
            }
        });
}

// An empty or failed list keeps the icons' pictures, but they open nothing.
void COrvixDlg::OnPrivilegeIconsLoaded(const PrivilegeIconSet& set) {
    privileges_ = set.entries;
    if (!set.entries.empty()) {
        privilegeStrip_->SetIcons(set.icons);
    }
    emit PrivilegeIconsLoaded(set.loaded);
}

void COrvixDlg::OnPrivilegeCommand(int index) {
    if (index < 0 || index >= static_cast<int>(privileges_.size())) {
        return;
    }
    const session::PrivilegeEntry& entry = privileges_[static_cast<std::size_t>(index)];
    popups_->ShowPrivilegePage(QString::fromStdString(entry.url), QString(), entry.width,
                               entry.height);
}
