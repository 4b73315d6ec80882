// The profile header's feed: balances, level and avatar of the signed-in player.
#include "session/DownloadImage.h"
#include "session/ProfileView.h"
#include "session/SignInWork.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/ProfileHeader.h"
#include "ui/skin/SkinFiles.h"

void COrvixDlg::ShowProfile() {
    header_->ShowBalances(profileview::SignedInBalances(userProfile));
    ShowLevel();
}

void COrvixDlg::ShowLevel() {
    header_->ShowLevel(profileview::MakeLevelView(userProfile));
}

void COrvixDlg::ShowAvatar() {
    const session::ImageDownload download =
        session::DownloadImage(userProfile.GetFaceLogo(),
                               std::filesystem::path(skin::ProgramFolder().toStdString()) / "data");
    QImage face;
    if (!download.path.empty()) {
        face.load(QString::fromStdString(download.path.string()));
    }
    header_->ShowAvatar(face);
}

void COrvixDlg::RefreshUserInfo() {
    if (std::optional<UserProfile> refreshed = session::FetchUserInfo(userProfile, portal_)) {
        userProfile = *refreshed;
    }
    header_->ShowBalances(profileview::RefreshedBalances(userProfile));
    ShowLevel();
}
