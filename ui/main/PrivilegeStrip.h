#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class CButtonST;

// The privilege icons of the profile header: six picture buttons beside the "助手特权：" caption
// while signed out (the first three), or further right among the balances while signed in (all).
// Pictures and the state come in; a click goes out as the icon's position.
class PrivilegeStrip : public QWidget {
    Q_OBJECT
public:
    struct Icon {
        QImage normal;  // white is see-through
        QImage hover;   // magenta is see-through; without it the icon shows no picture
        QString title;  // the privilege's name; the icon is called by it
    };

    // The placeholder's rectangle in the parent window, where the first icon goes.
    PrivilegeStrip(const QRect& placeholder, QWidget* parent);

    // The icons of the current list, in order; at most six are used.
    void SetIcons(const std::vector<Icon>& icons);
    void SetSignedIn(bool signedIn);

    CButtonST* Button(int index) const;
    int IconCount() const { return iconCount_; }

signals:
    void IconClicked(int index);

private:
    void LayOut();

    QRect placeholder_;
    bool signedIn_ = false;
    int iconCount_ = 0;
    std::array<CButtonST*, 6> buttons_{};
};
