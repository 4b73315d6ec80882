// The portal's notices in the corner toast, and the ads feed that is read and not shown.
#include "api/ExchangeHolds.h"
#include "session/Notice.h"
#include "session/PortalClient.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/skin/SkinFiles.h"

// Every element goes to ShowNotice: of one poll only the first shown type gets the toast,
// because the toast refuses a second notice while it is open.
void COrvixDlg::PollNotices() {
    uibase::RunInBackground(
        this, [client = &portal_] { return session::FetchNotices(*client); },
        [this](std::vector<session::Notice> notices) {
            for (const session::Notice& notice : notices) {
                ShowNotice(notice);
            }
        });
}

// The hourly poll. While the portal holds the notice feed the poll waits out the hold instead,
// and the hour counts again from the poll that goes.
void COrvixDlg::OnNoticeTimer() {
    if (const auto held = api::PortalHolds().Remaining({REQUEST_REMIND}); held.count() > 0) {
        noticeTimer_.start(noticePolls_.HeldDelayMs(held));
        return;
    }
    PollNotices();
    noticeTimer_.start(noticePolls_.NextDelayMs());
}

bool COrvixDlg::ShowNotice(const session::Notice& notice) {
    if (!session::IsShownNotice(notice)) {
        return false;
    }
    notices_.SetSkin(QImage(skin::ResourceFile(skin::ResourceKind::Bitmap, 155)));
    const QString title = QString::fromStdString(notice.title);
    if (!notices_.Create(title)) {
        return false;
    }
    notices_.SetTexts(title, QString::fromStdString(notice.content),
                      QString::fromStdString(notice.jump_url));
    notices_.Show();
    return true;
}

// The ads feed is fetched and read as the portal expects; nothing of it is shown or kept.
void COrvixDlg::LoadAds() {
    uibase::RunInBackground(
        this, [client = &portal_] { return session::FetchAds(*client).size(); },
        [](std::size_t) {});
}
