#include "ui/main/TrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include "session/ServerAlerts.h"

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
        // "关闭" stays the first item, where players and their keyboards find it.
        menu_->addAction(QStringLiteral("关闭"), this, &TrayIcon::QuitRequested);
        menu_->addSeparator();
        menu_->addAction(QStringLiteral("设置"), this, &TrayIcon::SettingsRequested);
        menu_->addAction(QStringLiteral("打开日志文件夹"), this, &TrayIcon::OpenLogFolderRequested);
        menu_->addAction(QStringLiteral("复制诊断信息"), this, &TrayIcon::CopyDiagnosticsRequested);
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

// Only an icon of an X11 tray has a place of its own on the screen.
bool TrayIcon::ShowsBalloons() const {
    return IsShown() && QSystemTrayIcon::isSystemTrayAvailable() &&
           QSystemTrayIcon::supportsMessages() && !icon_->geometry().isEmpty();
}

// Qt draws its own balloons as plain text; a D-Bus tray's balloon is a notification, whose body
// the service may read as markup.
void TrayIcon::ShowMessage(const QString& title, const QString& text) {
    if (!IsShown()) {
        return;
    }
    const QString body = icon_->geometry().isEmpty()
                             ? QString::fromStdString(session::MarkupEscaped(text.toStdString()))
                             : text;
    icon_->showMessage(title, body, icon_->icon(), 15000);
}
