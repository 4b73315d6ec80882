/*
 * Builds a frameless dialog from a static table of setting groups and reports each change as it is
 * made. The constructor copies the caller's settings, then lays out one button per choice, checked
 * according to that copy. A toggled button leads to Change, which updates the copy and emits it
 * together with its previous state. Nothing here saves the settings; that is left to whoever
 * receives the signal. The title band, border and dragging are done by hand, as the window has no
 * frame.
 */
#include "ui/main/SettingsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

#include "ui/skin/CButtonST.h"
#include "ui/skin/FocusMark.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinStyle.h"

namespace style = skin::style;

namespace {

constexpr int kWidth = 400;
constexpr int kBandHeight = 52;
constexpr int kFontPixels = 12;  // the account dialogs' font
// Flush with the top right corner: 400 - 40 puts it at x 360, within the 52-pixel band.
constexpr QRect kClosePlace{kWidth - 40, 0, 40, 23};

using Field = bool app::LauncherSettings::*;

// One choice of a group: the field it sets and the value it stands for. A group of one choice is
// a check box (checked: the value); of several, radio buttons.
struct Choice {
    const char* text;
    // A pointer to member, so that one table and one Change serve different bool settings.
    Field field;
    bool value;
};

struct Group {
    const char* caption;
    std::vector<Choice> choices;
};

// The dialog's groups, top to bottom: a group is added here, in one place.
const std::vector<Group>& Groups() {
    static const std::vector<Group> groups{
        {"关闭主窗口",
         {{"最小化到通知区域", &app::LauncherSettings::quitOnClose, false},
          {"退出程序", &app::LauncherSettings::quitOnClose, true}}},
        {"启动",
         {{"开机时自动启动（登录后隐藏在通知区域）", &app::LauncherSettings::startWithDesktop,
           true}}},
    };
    return groups;
}

QLabel* Caption(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QFont face = label->font();
    face.setBold(true);
    face.setPixelSize(kFontPixels + 1);
    label->setFont(face);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, style::kPanelText);
    label->setPalette(colours);
    return label;
}

void Skin(QAbstractButton* button) {
    QPalette colours = button->palette();
    colours.setColor(QPalette::WindowText, style::kPanelText);
    colours.setColor(QPalette::Highlight, style::kSkinBlue);
    colours.setColor(QPalette::Base, style::kDialogBody);
    colours.setColor(QPalette::Window, style::kDialogBody);
    button->setPalette(colours);
    button->setCursor(Qt::PointingHandCursor);
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent, const app::LauncherSettings& settings)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), settings_(settings) {
    setWindowTitle(QStringLiteral("设置"));
    setAccessibleName(QStringLiteral("设置"));
    QFont dialogFont = font();
    dialogFont.setFamily(style::Face());
    dialogFont.setPixelSize(kFontPixels);
    setFont(dialogFont);
    band_ = skin::LoadPicture(style::File(style::kSettingsBand));

    close_ = new CButtonST(this);
    QPalette face = close_->palette();
    face.setColor(QPalette::Button, style::kSkinBlue);
    close_->setPalette(face);
    close_->SetPictures(skin::LoadPicture(style::File(style::kCloseHover)), style::kSkinGrey,
                        skin::LoadPicture(style::File(style::kCloseNormal)), style::kSkinGrey);
    close_->setAccessibleName(QStringLiteral("关闭"));
    close_->setGeometry(kClosePlace);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    // The band is painted, not laid out, so the top margin of 52 + 16 = 68 is what keeps the first
    // group clear of it.
    column->setContentsMargins(28, kBandHeight + 16, 28, 24);
    column->setSpacing(8);
    AddGroups(column);
    new FocusMark(this);
    // Must follow AddGroups: the height comes from what the layout holds by then, so a new group
    // in the table makes the dialog taller by itself.
    setFixedSize(kWidth, column->sizeHint().height());
}

void SettingsDialog::AddGroups(QVBoxLayout* column) {
    for (const Group& group : Groups()) {
        QLabel* caption = Caption(group.caption, this);
        column->addWidget(caption);
        // Radio buttons under one parent exclude each other by default. A QButtonGroup per group
        // keeps a second radio group from sharing its selection with the first; a lone choice gets
        // none and can be unchecked.
        auto* exclusive = group.choices.size() > 1 ? new QButtonGroup(this) : nullptr;
        for (const Choice& choice : group.choices) {
            QAbstractButton* button = nullptr;
            const QString text = QString::fromUtf8(choice.text);
            if (exclusive != nullptr) {
                button = new QRadioButton(text, this);
                exclusive->addButton(button);
            } else {
                button = new QCheckBox(text, this);
            }
            Skin(button);
            button->setAccessibleName(text);
            button->setAccessibleDescription(caption->text());
            // Set before the connection below, so that showing the stored state does not emit
            // SettingsChanged.
            button->setChecked(settings_.*choice.field == choice.value);
            const bool single = exclusive == nullptr;
            connect(button, &QAbstractButton::toggled, this, [this, choice, single](bool on) {
                // Switching a radio group toggles two buttons. The one going off is ignored and
                // the one going on sets its value, so picking "退出程序" gives one Change with
                // quitOnClose true. A check box has no partner, so its off toggle counts too:
                // unchecking a choice whose value is true sets false.
                if (on || single) {
                    Change(choice.field, on ? choice.value : !choice.value);
                }
            });
            column->addWidget(button);
        }
        column->addSpacing(10);
    }
}

void SettingsDialog::Change(Field field, bool value) {
    if (settings_.*field == value) {
        return;
    }
    // Copied before the assignment, or both arguments of the signal would hold the new value.
    const app::LauncherSettings before = settings_;
    settings_.*field = value;
    emit SettingsChanged(before, settings_);
}

void SettingsDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), style::kDialogBody);
    painter.drawImage(QPoint(0, 0), band_);
    painter.setPen(style::kDialogBorder);
    // drawRect with a thin pen reaches one pixel past the rectangle's width and height, hence the
    // -1s. The frame starts at row 52, just below the band.
    painter.drawRect(rect().adjusted(0, kBandHeight, -1, -1));
}

// The free area drags the window as its caption would.
void SettingsDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        drag_.Press(this, event);
    }
    QDialog::mousePressEvent(event);
}

void SettingsDialog::mouseMoveEvent(QMouseEvent* event) {
    drag_.Move(this, event);
    QDialog::mouseMoveEvent(event);
}

void SettingsDialog::mouseReleaseEvent(QMouseEvent* event) {
    drag_.Release();
    QDialog::mouseReleaseEvent(event);
}
