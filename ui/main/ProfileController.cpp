/*
 * Fills the profile header from the account session's stored profile and gets the slow parts, the
 * avatar and a fresh profile, in the background. Each background job takes a number from its own
 * counter, and its answer counts only while that number is still the newest. The jobs work on
 * copies of the picture address and the profile, so a sign-in meanwhile does not change what they
 * read.
 */
#include "ui/main/ProfileController.h"

#include <QImage>

#include "session/AccountSession.h"
#include "session/DownloadImage.h"
#include "session/ProfileView.h"
#include "session/SignInWork.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/ProfileHeader.h"

ProfileController::ProfileController(ProfileHeader* header, session::AccountSession& account,
                                     session::PortalClient& portal, QObject* parent)
    : QObject(parent), header_(header), account_(account), portal_(portal) {}

void ProfileController::ShowName() {
    header_->ShowName(account_.currentUserName());
}

void ProfileController::ShowProfile() {
    header_->ShowBalances(profileview::SignedInBalances(account_.profile()));
    ShowLevel();
    ShowAvatar();
}

void ProfileController::ShowLevel() {
    header_->ShowLevel(profileview::MakeLevelView(account_.profile()));
}

// The picture comes down in the background, or is found current in the player's cache; a newer
// sign-in's picture replaces an older one.
void ProfileController::ShowAvatar() {
    const std::uint64_t request = ++avatarRequest_;
    uibase::RunInBackground(
        this,
        [address = account_.profile().GetFaceLogo(), folder = session::PictureCacheFolder()] {
            QImage face;
            // An empty path means there is no picture; the image then stays null, as it does when
            // the file cannot be loaded, and the header shows an empty frame.
            if (const session::ImageDownload download = session::DownloadImage(address, folder);
                !download.path.empty()) {
                face.load(QString::fromStdString(download.path.string()));
            }
            return face;
        },
        [this, request](const QImage& face) {
            if (request == avatarRequest_) {
                header_->ShowAvatar(face);
            }
        });
}

void ProfileController::Refresh() {
    const std::uint64_t request = ++refreshRequest_;
    uibase::RunInBackground(
        this,
        [profile = account_.profile(), &portal = portal_] {
            return session::FetchUserInfo(profile, portal);
        },
        [this, request, token = account_.token()](const std::optional<UserProfile>& read) {
            // The counter catches a newer refresh, the token a change of account; without the
            // token check one player's answer could be written into another's profile.
            if (request != refreshRequest_ || token != account_.token()) {
                return;
            }
            if (read) {
                account_.UpdateProfile(*read);
            }
            // Reached after a failed read too, which redraws from the profile already stored.
            header_->ShowBalances(profileview::RefreshedBalances(account_.profile()));
            ShowLevel();
            emit Refreshed();
        });
}
