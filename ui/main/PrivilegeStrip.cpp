/*
 * Creates its six buttons once and reuses them for each list, reporting a click as the button's
 * index. SetIcons and SetSignedIn store their part of the state, and both end in LayOut, which
 * works out places, size and visibility from the two together. They can therefore be called in
 * either order.
 */
#include "ui/main/PrivilegeStrip.h"

#include "session/PrivilegeIcons.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/SkinStyle.h"

PrivilegeStrip::PrivilegeStrip(const QRect& placeholder, QWidget* parent)
    : QWidget(parent), placeholder_(placeholder) {
    setAccessibleName(QStringLiteral("助手特权"));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new CButtonST(this);
        // Copied into the lambda, so each button keeps its own position.
        const int index = static_cast<int>(i);
        button->setObjectName(QString::number(session::kFirstPrivilegeButtonId + index));
        button->setAutoDefault(false);
        button->SetDrawEdgeOnHover(false);
        connect(button, &CButtonST::clicked, this, [this, index] { emit IconClicked(index); });
        buttons_[i] = button;
    }
    LayOut();
}

CButtonST* PrivilegeStrip::Button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

void PrivilegeStrip::SetIcons(const std::vector<Icon>& icons) {
    // Caps the count at the buttons there are: eight icons give 6, four give 4.
    iconCount_ = static_cast<int>(std::min(icons.size(), buttons_.size()));
    for (int i = 0; i < iconCount_; ++i) {
        buttons_[i]->ReleasePictures();
        buttons_[i]->SetPictures(icons[i].hover, skin::style::kMagentaKey, icons[i].normal,
                                 skin::style::kWhiteKey);
        // A privilege without a title is still told apart by its place.
        buttons_[i]->setAccessibleName(
            icons[i].title.isEmpty() ? QStringLiteral("助手特权 %1").arg(i + 1) : icons[i].title);
        buttons_[i]->update();
    }
    LayOut();
}

void PrivilegeStrip::SetSignedIn(bool signedIn) {
    signedIn_ = signedIn;
    LayOut();
}

// The strip covers exactly the icons that show, so that it takes no clicks from its neighbours.
void PrivilegeStrip::LayOut() {
    const session::IconRect first{placeholder_.left(), placeholder_.top(), placeholder_.width(),
                                  placeholder_.height()};
    const auto places =
        session::LayOutPrivilegeIcons(first, signedIn_, static_cast<std::size_t>(iconCount_));
    // Starts empty and grows to the smallest rectangle around the visible places.
    QRect covered;
    for (const auto& place : places) {
        if (place.visible) {
            covered |= QRect(place.rect.left, place.rect.top, place.rect.width, place.rect.height);
        }
    }
    setGeometry(covered);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto& rect = places[i].rect;
        // Places are in the parent's coordinates but the buttons are children of the strip, so its
        // corner is subtracted: with the strip at (200, 40), an icon at (230, 40) goes to (30, 0).
        buttons_[i]->setGeometry(
            QRect(rect.left, rect.top, rect.width, rect.height).translated(-covered.topLeft()));
        buttons_[i]->setVisible(places[i].visible);
    }
    // With no visible icon the union stays empty and the whole strip hides.
    setVisible(!covered.isEmpty());
}
