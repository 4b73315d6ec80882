#include "ui/main/NoticeController.h"

#include "session/Notice.h"
#include "session/PortalClient.h"
#include "ui/base/BackgroundWork.h"
#include "ui/skin/SkinFiles.h"

NoticeController::NoticeController(session::PortalClient& portal, QObject* parent)
    : QObject(parent), portal_(portal), polls_(session::kNoticePollPeriodMs) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &NoticeController::OnTimer);
    timer_.start(polls_.NextDelayMs());
}

// Of one poll only the first notice of a shown type can get the toast, which refuses a second
// while it is open: the worker reads the answer and hands over that one, its texts cut to what
// the toast shows, so however large the feed, the window's share stays small.
void NoticeController::Poll() {
    uibase::RunInBackground(
        this, [client = &portal_] { return session::FetchShownNotice(*client); },
        [this](const std::optional<session::Notice>& notice) {
            if (notice) {
                Show(*notice);
            }
        });
}

// While the portal holds the notice feed the poll waits out the hold instead, and the hour counts
// again from the poll that goes.
void NoticeController::OnTimer() {
    if (const auto held = session::NoticeFeedHeld(); held.count() > 0) {
        timer_.start(polls_.HeldDelayMs(held));
        return;
    }
    Poll();
    timer_.start(polls_.NextDelayMs());
}

bool NoticeController::Show(const session::Notice& notice) {
    if (!session::IsShownNotice(notice)) {
        return false;
    }
    if (!toast_.HasSkin()) {  // decoded once for the window's life
        toast_.SetSkin(QImage(skin::ResourceFile(skin::ResourceKind::Bitmap, 155)));
    }
    const QString title = QString::fromStdString(notice.title);
    if (!toast_.Create(title)) {
        return false;
    }
    toast_.SetTexts(title, QString::fromStdString(notice.content),
                    QString::fromStdString(notice.jump_url));
    toast_.Show();
    return true;
}

void NoticeController::LoadAds() {
    uibase::RunInBackground(
        this, [client = &portal_] { return session::FetchAds(*client).size(); },
        [](std::size_t) {});
}
