// The profile area: balances, level digits, experience bar and avatar.
#include <QLabel>

#include "ui/main/COrvixDlg.h"
#include "session/DownloadImage.h"
#include "ui/main/MainWindowLayout.h"
#include "session/ProfileView.h"
#include "session/SignInWork.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/SkinFiles.h"

using namespace mainlayout;

namespace {

QRect ToQRect(const profileview::Rect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QColor ToQColor(const profileview::Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

// The balance row reads "Orvix币：<coin>  积分：<points> (?)". Each piece keeps its template
// place unless the one before it grew past it: this platform's fonts are wider than the ones the
// template was drawn for, and a balance may have more digits than the template left room for.
void FlowBalanceRow(COrvixDlg& window) {
    int right = 0;
    for (int id : {IDC_COIN_CAPTION, IDC_COIN, IDC_POINTS_CAPTION, IDC_POINTS, IDC_POINTS_HELP}) {
        QWidget* piece = window.Control(id);
        const QRect place = ControlRect(id);
        QRect rect(QPoint(std::max(place.left(), right), piece->y()), piece->size());
        if (auto* label = qobject_cast<QLabel*>(piece)) {
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text()) + 4;
            rect.setWidth(std::max(place.width(), textWidth));
        }
        piece->setGeometry(rect);
        right = rect.right() + 1;
    }
}

void ShowBalances(COrvixDlg& window, const profileview::BalanceView& view) {
    const std::pair<int, const std::string*> labels[] = {{IDC_COIN, &view.coinText},
                                                         {IDC_POINTS, &view.pointsText}};
    for (const auto& [id, text] : labels) {
        auto* label = static_cast<CLabel*>(window.Control(id));
        label->SetTextColour(ToQColor(view.textColour));
        if (view.background) {
            label->SetBackground(ToQColor(*view.background));
        }
        label->setText(QString::fromStdString(*text));
    }
    FlowBalanceRow(window);
}

void ShowPicture(QLabel* label, const std::string& picture, const profileview::Rect& rect) {
    label->setPixmap(QPixmap(skin::ProgramFile(QString::fromStdString(picture))));
    label->setGeometry(ToQRect(rect));
    label->show();
}

}  // namespace

void COrvixDlg::ShowProfile() {
    ShowBalances(*this, profileview::SignedInBalances(userProfile));
    ShowLevel();
}

QLabel* COrvixDlg::LevelPicture(QLabel*& slot, int id) {
    if (slot == nullptr) {
        slot = new QLabel(this);
        slot->setObjectName(QString::number(id));
        slot->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        slot->setAttribute(Qt::WA_TranslucentBackground);
    }
    return slot;
}

void COrvixDlg::ShowLevel() {
    const profileview::LevelView view = profileview::MakeLevelView(userProfile);
    Control(IDC_LEVEL_PLACEHOLDER)->hide();
    ShowPicture(LevelPicture(levelGlyph_, profileview::kLevelGlyphId), view.glyphPicture,
                view.glyphRect);
    ShowPicture(LevelPicture(levelFirstDigit_, profileview::kLevelFirstDigitId),
                view.firstDigitPicture, view.firstDigitRect);
    if (view.secondDigitPicture.empty()) {
        if (levelSecondDigit_ != nullptr) {
            levelSecondDigit_->hide();
        }
    } else {
        ShowPicture(LevelPicture(levelSecondDigit_, profileview::kLevelSecondDigitId),
                    view.secondDigitPicture, view.secondDigitRect);
    }
    ShowPicture(LevelPicture(experienceBar_, profileview::kExperienceBarId),
                view.barBackgroundPicture, view.barBackgroundRect);
    QLabel* fill = LevelPicture(experienceFill_, profileview::kExperienceBarId);
    ShowPicture(fill, view.barFillPicture, view.barFillRect);
    fill->setVisible(!view.barFillRect.Empty());
}

void COrvixDlg::ShowAvatar() {
    const session::ImageDownload download =
        session::DownloadImage(userProfile.GetFaceLogo(),
                               std::filesystem::path(skin::ProgramFolder().toStdString()) / "data");
    auto* avatar = static_cast<CButtonST*>(Control(IDC_AVATAR));
    avatar->SetDrawEdgeOnHover(false);
    avatar->ReleasePictures(false);
    QImage face;
    if (!download.path.empty() && face.load(QString::fromStdString(download.path.string()))) {
        // A portal picture of any size fills the avatar frame.
        face =
            face.scaled(avatar->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        avatar->SetPictures(face, Qt::white, face, Qt::white);
    }
    avatar->update();
}

void COrvixDlg::RefreshUserInfo() {
    if (std::optional<UserProfile> refreshed = session::FetchUserInfo(userProfile)) {
        userProfile = *refreshed;
    }
    ShowBalances(*this, profileview::RefreshedBalances(userProfile));
    ShowLevel();
}
