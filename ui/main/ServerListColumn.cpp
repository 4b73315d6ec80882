/*
 * Puts a finished layout on screen using labels and buttons that are reused from one pass to the
 * next. Slots are appended when a layout needs more and hidden when it needs fewer; the shown
 * counts separate the slots in use from the leftovers. Placed rectangles arrive in window
 * coordinates with exclusive edges, and Local turns them into the column's own. A button's slot
 * number is what LineClicked reports, so slots must keep the order of the layout's buttons.
 */
#include "ui/main/ServerListColumn.h"

#include "ui/skin/CButtonST.h"
#include "ui/skin/CLabel.h"

namespace {

void Style(CLabel* label, session::ColumnLabelKind kind) {
    const session::ColumnLabelStyle style = session::StyleOf(kind);
    label->SetFace(QString::fromUtf8(session::kColumnFace))
        .SetPointSize(style.pointSize)
        .SetBold(style.bold)
        .SetTextColour(QColor::fromRgb(style.rgb))
        .SetBackground(QColor::fromRgb(session::kColumnBackground));
}

}  // namespace

// QRect's right and bottom are the last pixel inside: left 10 and width 20 give right() 29, passed
// on as 30.
session::ColumnRect ToColumnRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

ServerListColumn::ServerListColumn(const QRect& area, const QRect& dayHeaderRect,
                                   const QRect& hourHeaderRect, QWidget* window)
    : QWidget(window) {
    setGeometry(area);
    setAccessibleName(QStringLiteral("开服列表"));
    dayHeader_ = new CLabel(this);
    hourHeader_ = new CLabel(this);
    // The header rectangles are window coordinates too: a header at x 610 in a column starting at
    // 600 lands at 10.
    dayHeader_->setGeometry(dayHeaderRect.translated(-area.topLeft()));
    hourHeader_->setGeometry(hourHeaderRect.translated(-area.topLeft()));
    Style(dayHeader_, session::ColumnLabelKind::DayHeader);
    Style(hourHeader_, session::ColumnLabelKind::HourHeader);
    // Empty until a list arrives.
    dayHeader_->hide();
    hourHeader_->hide();
}

// Undoes ToColumnRect, then takes off the column's place in its parent. With the column at (600,
// 50), a rectangle from (610, 60) to (650, 80) becomes 40 by 20 at (10, 10). This holds only while
// the column is a direct child of the window.
QRect ServerListColumn::Local(const session::ColumnRect& rect) const {
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1))
        .translated(-pos());
}

CLabel* ServerListColumn::Label(std::size_t slot) {
    while (labels_.size() <= slot) {
        labels_.push_back(new CLabel(this));
    }
    return labels_[slot];
}

CButtonST* ServerListColumn::Button(std::size_t slot) {
    while (buttons_.size() <= slot) {
        auto* button = new CButtonST(this);
        button->setAutoDefault(false);
        button->SetDrawEdgeOnHover(false);
        // Taken before the push, so it is the new button's own slot. The icon list grows along
        // with the buttons, as both are read by the same slot.
        const int index = static_cast<int>(buttons_.size());
        connect(button, &QPushButton::clicked, this, [this, index] { emit LineClicked(index); });
        buttons_.push_back(button);
        icons_.push_back(0);
    }
    return buttons_[slot];
}

void ServerListColumn::Show(const session::ServerListLayout& layout) {
    dayHeader_->setText(QString::fromStdString(layout.dayHeader));
    hourHeader_->setText(QString::fromStdString(layout.hourHeader));
    dayHeader_->setVisible(!layout.dayHeader.empty());
    hourHeader_->setVisible(!layout.hourHeader.empty());

    for (std::size_t i = 0; i < layout.labels.size(); ++i) {
        const session::PlacedLabel& placed = layout.labels[i];
        CLabel* label = Label(i);
        Style(label, placed.kind);
        label->setText(QString::fromStdString(placed.text));
        label->setGeometry(Local(placed.rect));
        label->show();
    }
    // Hides only what the last pass showed beyond this one: after 5 labels, a pass with 3 hides
    // slots 3 and 4. The count may change only after this loop.
    for (std::size_t i = layout.labels.size(); i < shownLabels_; ++i) {
        labels_[i]->hide();
    }
    shownLabels_ = layout.labels.size();

    for (std::size_t k = 0; k < layout.buttons.size(); ++k) {
        CButtonST* button = Button(k);
        button->setGeometry(Local(layout.buttons[k].rect));
        SetButton(k, layout.buttons[k].icon, layout.buttons[k].name);
        button->show();
    }
    for (std::size_t k = layout.buttons.size(); k < shownButtons_; ++k) {
        buttons_[k]->hide();
    }
    shownButtons_ = layout.buttons.size();
}

void ServerListColumn::SetButton(std::size_t slot, int icon, const std::string& name) {
    SetButtonIcon(slot, icon);
    if (slot < buttons_.size()) {
        buttons_[slot]->setAccessibleName(QString::fromStdString(name));
    }
}

void ServerListColumn::SetButtonIcon(std::size_t slot, int icon) {
    // The bounds check must come first, as it guards the read of the icon list. An unchanged icon
    // is not set again, which spares that work on each pass.
    if (slot >= buttons_.size() || icons_[slot] == icon) {
        return;
    }
    icons_[slot] = icon;
    buttons_[slot]->SetIconResource(icon);
}

CLabel* ServerListColumn::LabelSlot(std::size_t slot) const {
    // The limit is the shown count, not the number created, so a hidden leftover counts as absent.
    return slot < shownLabels_ ? labels_[slot] : nullptr;
}

CButtonST* ServerListColumn::ButtonSlot(std::size_t slot) const {
    return slot < shownButtons_ ? buttons_[slot] : nullptr;
}

int ServerListColumn::ButtonIcon(std::size_t slot) const {
    return slot < shownButtons_ ? icons_[slot] : 0;
}
