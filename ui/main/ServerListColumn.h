#pragma once

#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

#include "session/ServerListLayout.h"

class CButtonST;
class CLabel;

// A widget rectangle as the layout pass takes it (right and bottom edges exclusive).
session::ColumnRect ToColumnRect(const QRect& rect);

// The right-hand column of opening servers: shows a layout pass as it is, and says which line's
// button was pressed. Label and button slots are created on first use and kept; a pass that
// needs fewer hides the rest. The buttons take the keyboard focus in line order.
class ServerListColumn : public QWidget {
    Q_OBJECT
public:
    // `area` is the column's part of the window; placed rectangles are window coordinates.
    ServerListColumn(const QRect& area, const QRect& dayHeaderRect, const QRect& hourHeaderRect,
                     QWidget* window);

    void Show(const session::ServerListLayout& layout);
    // A line's button after a click: its icon and the name that says what it does now.
    void SetButton(std::size_t slot, int icon, const std::string& name);

    // The two header labels of the window's template (1036 and 1037).
    CLabel* DayHeader() const { return dayHeader_; }
    CLabel* HourHeader() const { return hourHeader_; }
    // Shown slots only; null past them.
    CLabel* LabelSlot(std::size_t slot) const;
    CButtonST* ButtonSlot(std::size_t slot) const;
    int ButtonIcon(std::size_t slot) const;

signals:
    void LineClicked(int slot);

private:
    void SetButtonIcon(std::size_t slot, int icon);
    CLabel* Label(std::size_t slot);
    CButtonST* Button(std::size_t slot);
    QRect Local(const session::ColumnRect& rect) const;

    CLabel* dayHeader_;
    CLabel* hourHeader_;
    std::vector<CLabel*> labels_;
    std::vector<CButtonST*> buttons_;
    std::vector<int> icons_;
    std::size_t shownLabels_ = 0;
    std::size_t shownButtons_ = 0;
};
