#pragma once

#include <QImage>
#include <QObject>

#include <map>
#include <string>
#include <vector>

#include "session/MainViews.h"
#include "session/ProfileView.h"

class CButtonST;
class CLabel;
class QLabel;
class QWidget;

// The profile header of the main window: account name and menu button, avatar, balances with
// their captions and the points help, the level display. Its controls are children of the window
// at their template places; it shows what it is given and reports clicks as commands.
class ProfileHeader : public QObject {
    Q_OBJECT

public:
    explicit ProfileHeader(QWidget* window);

    // Pictures, fonts and colours; after the window's own skin.
    void Skin();

    void ShowName(const std::string& name);
    void ShowBalances(const profileview::BalanceView& view);
    void ShowLevel(const profileview::LevelView& view);
    // The player's picture; a null one leaves the avatar empty.
    void ShowAvatar(const QImage& face);

    // The header's controls of a part of the window's views; empty for the window's own parts.
    std::vector<QWidget*> Widgets(mainviews::Part part) const;
    // Every control by its id, for Control(id).
    const std::map<int, QWidget*>& Controls() const { return controls_; }

signals:
    // The account menu (1014), the points help (1015) or the avatar (1042) was clicked.
    void CommandRequested(int id);

private:
    template <typename T>
    T* Add(int id, T* control);
    QLabel* LevelPicture(QLabel*& slot, int id);
    void FlowBalanceRow();

    QWidget* window_;
    std::map<int, QWidget*> controls_;
    CButtonST* accountMenu_ = nullptr;
    CButtonST* pointsHelp_ = nullptr;
    CButtonST* avatar_ = nullptr;
    CLabel* name_ = nullptr;
    CLabel* coin_ = nullptr;
    CLabel* coinCaption_ = nullptr;
    CLabel* pointsCaption_ = nullptr;
    CLabel* points_ = nullptr;
    CLabel* levelPlaceholder_ = nullptr;
    QLabel* levelGlyph_ = nullptr;
    QLabel* levelFirstDigit_ = nullptr;
    QLabel* levelSecondDigit_ = nullptr;
    QLabel* experienceBar_ = nullptr;
    QLabel* experienceFill_ = nullptr;
};
