#include "ui/main/TrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

// The menu has no parent widget to take it along.
TrayIcon::~TrayIcon() {
    delete menu_;
}

void TrayIcon::Show(const QIcon& icon) {
    if (icon_ == nullptr) {
        icon_ = new QSystemTrayIcon(icon, this);
        icon_->setToolTip(QStringLiteral("Orvix盒子"));
        menu_ = new QMenu;
        menu_->addAction(QStringLiteral("关闭"), this, &TrayIcon::QuitRequested);
        icon_->setContextMenu(menu_);
        connect(icon_, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger) {
                        emit ShowWindowRequested();
                    }
                });
        connect(icon_, &QSystemTrayIcon::messageClicked, this, &TrayIcon::MessageClicked);
    }
    icon_->show();
}

void TrayIcon::Hide() {
    if (icon_ != nullptr) {
        icon_->hide();
    }
}

bool TrayIcon::IsShown() const {
    return icon_ != nullptr && icon_->isVisible();
}

void TrayIcon::ShowMessage(const QString& title, const QString& text) {
    if (IsShown()) {
        icon_->showMessage(title, text, icon_->icon(), 15000);
    }
}
