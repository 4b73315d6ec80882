// The profile header's feed: balances, level and avatar of the signed-in player.
#include "session/DownloadImage.h"
#include "session/ProfileView.h"
#include "session/SignInWork.h"
#include "ui/base/BackgroundWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/ProfileHeader.h"

void COrvixDlg::ShowProfile() {
    header_->ShowBalances(profileview::SignedInBalances(userProfile));
    ShowLevel();
}

void COrvixDlg::ShowLevel() {
    header_->ShowLevel(profileview::MakeLevelView(userProfile));
}

// The picture comes down in the background, or is found current in the player's cache; a newer
// sign-in's picture replaces an older one.
void COrvixDlg::ShowAvatar() {
    const std::uint64_t request = ++avatarRequest_;
    uibase::RunInBackground(
        this,
        [address = userProfile.GetFaceLogo(), folder = session::PictureCacheFolder()] {
            QImage face;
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

// Asked for by the page; the answer is shown only while the same player is signed in.
void COrvixDlg::RefreshUserInfo() {
    const std::uint64_t request = ++userInfoRequest_;
    uibase::RunInBackground(
        this,
        [profile = userProfile, &portal = portal_] {
            return session::FetchUserInfo(profile, portal);
        },
        [this, request, token = userProfile.GetSsid()](const std::optional<UserProfile>& read) {
            if (request != userInfoRequest_ || token != userProfile.GetSsid()) {
                return;
            }
            if (read) {
                userProfile = *read;
            }
            header_->ShowBalances(profileview::RefreshedBalances(userProfile));
            ShowLevel();
            emit UserInfoRefreshed();
        });
}
