// The portal's notices in the corner toast, and the ads feed that is read and not shown.
#include "api/ExchangeHolds.h"
#include "session/Notice.h"
#include "session/PortalClient.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/skin/SkinFiles.h"

// Of one poll only the first notice of a shown type can get the toast, which refuses a second
// while it is open: the worker reads the answer and hands over that one, its texts cut to what
// the toast shows, so however large the feed, the window's share stays small.
void COrvixDlg::PollNotices() {
    uibase::RunInBackground(
        this, [client = &portal_] { return session::FetchShownNotice(*client); },
        [this](const std::optional<session::Notice>& notice) {
            if (notice) {
                ShowNotice(*notice);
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
    if (!notices_.HasSkin()) {  // decoded once for the window's life
        notices_.SetSkin(QImage(skin::ResourceFile(skin::ResourceKind::Bitmap, 155)));
    }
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
