/*
 * Builds the header's controls from their template ids and places, styles them, and redraws them
 * when given a name, balances, a level or an avatar. The constructor registers the fixed controls
 * by id; Skin and the balance row look them up there, and an id missing from that map throws. The
 * level pictures are made when ShowLevel first needs them and stay out of the map. The balance row
 * is measured from its texts, so Skin, which sets the captions, has to run before the first
 * ShowBalances for the captions to count.
 */
#include "ui/main/ProfileHeader.h"

#include <QFontMetrics>
#include <QLabel>

#include "ui/main/MainWindowLayout.h"
#include "ui/main/StartupSkin.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinStyle.h"

using namespace mainlayout;

namespace {

// The view's right and bottom edges are exclusive while QRect's corner points are inclusive: left
// 10 and right 30 become columns 10 to 29, a width of 20.
QRect ToQRect(const profileview::Rect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QColor ToQColor(const profileview::Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

void ShowPicture(QLabel* label, const std::string& picture, const profileview::Rect& rect) {
    label->setPixmap(
        QPixmap::fromImage(skin::LoadPicture(skin::ProgramFile(QString::fromStdString(picture)))));
    label->setGeometry(ToQRect(rect));
    label->show();
}

}  // namespace

template <typename T>
T* ProfileHeader::Add(int id, T* control) {
    control->setObjectName(QString::number(id));
    control->setGeometry(ControlRect(id));
    controls_[id] = control;
    return control;
}

// Created before the window's own controls, which therefore lie above them where they overlap.
ProfileHeader::ProfileHeader(QWidget* window) : QObject(window), window_(window) {
    accountMenu_ = Add(IDC_ACCOUNT_MENU, new CButtonST(window));
    pointsHelp_ = Add(IDC_POINTS_HELP, new CButtonST(window));
    avatar_ = Add(IDC_AVATAR, new CButtonST(window));
    for (CButtonST* button : {accountMenu_, pointsHelp_, avatar_}) {
        button->setAutoDefault(false);
        // Add stored the id as the object name; the lambda keeps its own copy, as the loop
        // variable is gone by the time of a click.
        const int id = button->objectName().toInt();
        connect(button, &QPushButton::clicked, this, [this, id] { emit CommandRequested(id); });
    }
    name_ = Add(IDC_ACCOUNT_NAME, new CLabel(window));
    coin_ = Add(IDC_COIN, new CLabel(window));
    coinCaption_ = Add(IDC_COIN_CAPTION, new CLabel(window));
    pointsCaption_ = Add(IDC_POINTS_CAPTION, new CLabel(window));
    points_ = Add(IDC_POINTS, new CLabel(window));
    levelPlaceholder_ = Add(IDC_LEVEL_PLACEHOLDER, new CLabel(window));
}

void ProfileHeader::Skin() {
    for (const startupskin::ButtonPictures& pictures : startupskin::kHeaderButtons) {
        // The cast is unchecked, so kHeaderButtons may name only ids that were added as CButtonST.
        startupskin::SkinButton(static_cast<CButtonST*>(controls_.at(pictures.id)), pictures);
    }
    const std::pair<CLabel*, const char*> captions[] = {{coinCaption_, "Orvix币："},
                                                        {pointsCaption_, "积分："}};
    for (const auto& [caption, text] : captions) {
        skin::style::StyleCaption(caption, 10);
        caption->setText(QString::fromUtf8(text));
        // Measured last, as both the font and the text decide the width.
        skin::style::FitWidthToText(caption);
    }
    const QImage face = skin::LoadPicture(skin::style::File(skin::style::kDefaultFace));
    avatar_->SetPictures(face, Qt::white, face, Qt::white);
    avatar_->SetDrawEdgeOnHover(false);
    avatar_->setAccessibleName(QStringLiteral("头像"));
}

void ProfileHeader::ShowName(const std::string& name) {
    name_->SetBackground(ToQColor(profileview::kAccountNameBackground));
    name_->SetTextColour(ToQColor(profileview::kAccountNameText));
    name_->setText(QString::fromStdString(name));
}

// The balance row reads "Orvix币：<coin>  积分：<points> (?)". Each piece keeps its template
// place unless the one before it grew past it: this platform's fonts are wider than the ones the
// template was drawn for, and a balance may have more digits than the template left room for. A
// label pushed right still ends where its template place ends while its text fits, so a short
// balance gives the room back and the pieces after it stay at their template places.
void ProfileHeader::FlowBalanceRow() {
    int right = 0;
    for (int id : {IDC_COIN_CAPTION, IDC_COIN, IDC_POINTS_CAPTION, IDC_POINTS, IDC_POINTS_HELP}) {
        QWidget* piece = controls_.at(id);
        const QRect place = ControlRect(id);
        // A piece starts at its template place or just past the previous piece, whichever is
        // further right, so the ids above must stay in left-to-right order.
        QRect rect(QPoint(std::max(place.left(), right), piece->y()), piece->size());
        if (auto* label = qobject_cast<QLabel*>(piece)) {
            const int textWidth = skin::style::TextWidth(label);
            // QRect::right() is left + width - 1, hence the + 1. For a place of 100 to 149 pushed
            // to 110, a text 30 wide gets width 40 and still ends at 149; a text 60 wide ends at
            // 169, and the next piece starts no further left than 170.
            rect.setWidth(std::max(place.right() + 1 - rect.left(), textWidth));
        }
        piece->setGeometry(rect);
        right = rect.right() + 1;
    }
}

void ProfileHeader::ShowBalances(const profileview::BalanceView& view) {
    for (const auto& [label, text] :
         {std::pair{coin_, &view.coinText}, {points_, &view.pointsText}}) {
        label->SetTextColour(ToQColor(view.textColour));
        // Without a background in the view the label keeps the one it had.
        if (view.background) {
            label->SetBackground(ToQColor(*view.background));
        }
        label->setText(QString::fromStdString(*text));
    }
    // Must follow the setText calls, as the row is laid out by the width of the new texts.
    FlowBalanceRow();
}

QLabel* ProfileHeader::LevelPicture(QLabel*& slot, int id) {
    // The slot is a reference to the member, so the label made here is kept for later calls.
    if (slot == nullptr) {
        slot = new QLabel(window_);
        slot->setObjectName(QString::number(id));
        slot->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        slot->setAttribute(Qt::WA_TranslucentBackground);
    }
    return slot;
}

// Each picture is named by what it shows, so a screen reader reads "等级 1 2, 经验 40%".
void ProfileHeader::ShowLevel(const profileview::LevelView& view) {
    levelPlaceholder_->hide();
    QLabel* glyph = LevelPicture(levelGlyph_, profileview::kLevelGlyphId);
    ShowPicture(glyph, view.glyphPicture, view.glyphRect);
    glyph->setAccessibleName(QStringLiteral("等级"));
    // The second picture, not the number, decides the case: with one, level 12 is named 1 and 2;
    // without one, level 7 is named 7 alone.
    const bool twoDigits = !view.secondDigitPicture.empty();
    QLabel* first = LevelPicture(levelFirstDigit_, profileview::kLevelFirstDigitId);
    ShowPicture(first, view.firstDigitPicture, view.firstDigitRect);
    first->setAccessibleName(QString::number(twoDigits ? view.shownLevel / 10 : view.shownLevel));
    if (!twoDigits) {
        // Hides the digit left by an earlier two-digit level; the label does not exist if there
        // was none.
        if (levelSecondDigit_ != nullptr) {
            levelSecondDigit_->hide();
        }
    } else {
        QLabel* second = LevelPicture(levelSecondDigit_, profileview::kLevelSecondDigitId);
        ShowPicture(second, view.secondDigitPicture, view.secondDigitRect);
        second->setAccessibleName(QString::number(view.shownLevel % 10));
    }
    QLabel* bar = LevelPicture(experienceBar_, profileview::kExperienceBarId);
    ShowPicture(bar, view.barBackgroundPicture, view.barBackgroundRect);
    bar->setAccessibleName(QStringLiteral("经验"));
    // Made after the bar so that it lies above it. Both carry the same object name; only the slots
    // tell them apart.
    QLabel* fill = LevelPicture(experienceFill_, profileview::kExperienceBarId);
    ShowPicture(fill, view.barFillPicture, view.barFillRect);
    fill->setAccessibleName(
        QStringLiteral("%1%").arg(view.fillWidth * 100 / profileview::kExperienceBarWidth));
    // ShowPicture ends by showing its label, so an empty fill can only be hidden after that call.
    fill->setVisible(!view.barFillRect.Empty());
}

void ProfileHeader::ShowAvatar(const QImage& face) {
    avatar_->SetDrawEdgeOnHover(false);
    // The old pictures go first, whatever comes next; with a null image this alone empties the
    // frame.
    avatar_->ReleasePictures(false);
    // The scaling covers the frame instead of fitting inside it: for a frame of 80 by 80, a
    // picture of 200 by 100 becomes 160 by 80.
    if (!face.isNull()) {
        // A portal picture of any size fills the avatar frame.
        const QImage scaled =
            face.scaled(avatar_->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        avatar_->SetPictures(scaled, Qt::white, scaled, Qt::white);
    }
    avatar_->update();
}

std::vector<QWidget*> ProfileHeader::Widgets(mainviews::Part part) const {
    using mainviews::Part;
    switch (part) {
        case Part::AccountName:
            return {name_};
        case Part::AccountMenu:
            return {accountMenu_};
        case Part::Coin:
            return {coin_};
        case Part::Points:
            return {points_};
        case Part::CoinCaption:
            return {coinCaption_};
        case Part::PointsCaption:
            return {pointsCaption_};
        case Part::PointsHelp:
            return {pointsHelp_};
        case Part::LevelPlaceholder:
            return {levelPlaceholder_};
        case Part::Avatar:
            return {avatar_};
        case Part::LevelDisplay: {
            std::vector<QWidget*> level;
            for (QLabel* picture : {levelGlyph_, levelFirstDigit_, levelSecondDigit_,
                                    experienceBar_, experienceFill_}) {
                // Leaves out pictures not made yet: all five before the first ShowLevel, the
                // second digit until a level has needed it.
                if (picture != nullptr) {
                    level.push_back(picture);
                }
            }
            return level;
        }
        default:
            return {};
    }
}
