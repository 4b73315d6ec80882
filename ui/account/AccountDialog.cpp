/*
 * Runs the life of a frameless account dialog: construction takes the host's open-dialog slot,
 * builds the skinned close button and watches the whole application's events; closing gives the
 * slot back. Physical key presses pass through the event filter to the derived dialog's hooks
 * before a control gets them, while mouse events on the free area feed the window drag.
 */
#include "ui/account/AccountDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/account/DialogLook.h"
#include "ui/account/DialogPlacement.h"
#include "ui/account/SignInHost.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/EnterKeys.h"
#include "ui/skin/FocusMark.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinStyle.h"

namespace style = skin::style;

AccountDialog::AccountDialog(SignInHost& host, const QString& background, QSize size)
    : QDialog(host.HostWindow(), Qt::Dialog | Qt::FramelessWindowHint), host_(host) {
    host_.SetOpenAccountDialog(this);
    QFont dialogFont = font();
    dialogFont.setPixelSize(account::kDialogFontPixels);
    setFont(dialogFont);
    background_ = skin::LoadPicture(skin::ProgramFile(background));
    resize(size);
    close_ = new CButtonST(this);
    QPalette face = close_->palette();
    face.setColor(QPalette::Button, style::kSkinGrey);
    close_->setPalette(face);
    close_->SetPictures(skin::LoadPicture(style::File(style::kCloseHover)), style::kSkinGrey,
                        skin::LoadPicture(style::File(style::kCloseNormal)), style::kSkinGrey);
    close_->setAccessibleName(QStringLiteral("关闭"));
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    new FocusMark(this);
    CentreOnHost();
    // Installed on the application, not on each control, so controls that derived dialogs add
    // later are covered too; the filter must therefore sort out other windows' events itself.
    qApp->installEventFilter(this);
}

AccountDialog::~AccountDialog() {
    qApp->removeEventFilter(this);
    // A dialog destroyed without closing still holds the slot. After done() the slot may already
    // belong to another dialog, so it is left alone.
    if (!closed_) {
        host_.SetOpenAccountDialog(nullptr);
    }
}

QWidget* AccountDialog::Control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void AccountDialog::done(int result) {
    if (!closed_) {
        // Flag and slot change before QDialog::done, so slots run by its signals already see a
        // closed dialog and a free slot. A second call does not touch the slot again.
        closed_ = true;
        host_.SetOpenAccountDialog(nullptr);
    }
    QDialog::done(result);
}

bool AccountDialog::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (event->type() != QEvent::KeyPress || !event->spontaneous() || widget == nullptr ||
        widget->window() != this) {
        return QDialog::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A focused button or link gets Enter first; otherwise the dialog's own action runs.
        // Either way the key stops here, so QDialog cannot also press a default button.
        if (!PressFocusedControl(watched)) {
            OnEnterKey();
        }
        return true;
    }
    OnOwnKey(watched, key);
    return QDialog::eventFilter(watched, event);
}

void AccountDialog::CentreOnHost() {
    if (QWidget* main = host_.HostWindow(); main != nullptr) {
        const QPoint centred = account::CentreOn(main->frameGeometry(), frameGeometry().size());
        // This can run from paintEvent, so a window already in place is not moved again.
        if (pos() != centred) {
            move(centred);
        }
    }
}

void AccountDialog::paintEvent(QPaintEvent*) {
    if (centreOnEveryPaint_) {
        CentreOnHost();
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), background_);
}

// The free area drags the window as its caption would.
void AccountDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        drag_.Press(this, event);
    }
    QDialog::mousePressEvent(event);
}

void AccountDialog::mouseMoveEvent(QMouseEvent* event) {
    drag_.Move(this, event);
    QDialog::mouseMoveEvent(event);
}

void AccountDialog::mouseReleaseEvent(QMouseEvent* event) {
    drag_.Release();
    QDialog::mouseReleaseEvent(event);
}
