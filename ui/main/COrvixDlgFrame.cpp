// The main window as a window: painting, dragging, keys, hiding to the notification area.
#include <QCloseEvent>
#include <QPainter>
#include <QSystemTrayIcon>

#include "session/SettingsChange.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/TrayIcon.h"
#include "ui/skin/SkinFiles.h"

using namespace mainlayout;

void COrvixDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), IsSignedIn() ? signedInBackground_ : signedOutBackground_);
}

// A press on the window's own surface moves the window as its caption would.
void COrvixDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return QDialog::mousePressEvent(event);
    }
    if (ControlRect(IDC_AVATAR).contains(event->position().toPoint())) {
        portal_.JumpSpecURL(URL_CHANGE_FACE_LOG, "");
        emit PageOpened(URL_CHANGE_FACE_LOG);
    }
    drag_.Press(this, event);
}

void COrvixDlg::mouseMoveEvent(QMouseEvent* event) {
    drag_.Move(this, event);
}

void COrvixDlg::mouseReleaseEvent(QMouseEvent* event) {
    drag_.Release();
    QDialog::mouseReleaseEvent(event);
}

// The window's close (from the taskbar or the window manager) only hides it.
void COrvixDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (session::CurrentSettings().quitOnClose) {
        EndSession();  // the player's choice: the close button ends the program as "关闭" does
    } else {
        HideToTray();
    }
}

bool COrvixDlg::event(QEvent* event) {
    // Restoring from the taskbar brings the window to the top.
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized) &&
        isVisible()) {
        raise();
        activateWindow();
    }
    return QDialog::event(event);
}

void COrvixDlg::customEvent(QEvent* event) {
    switch (static_cast<int>(event->type())) {
        case WM_REFRESH_SERVERLIST:
            RefreshServerList();
            break;
        case WM_SIGNED_IN:
            OnSignedIn();
            break;
        case WM_SHOW_WINDOW:
            ShowNormal();
            break;
        default:
            QDialog::customEvent(event);
            break;
    }
}

void COrvixDlg::ShowNormal() {
    showNormal();
    raise();
    activateWindow();
}

void COrvixDlg::HideToTray() {
    if (openAccountDialog_) {
        openAccountDialog_->close();
    }
    AddTrayIcon();
    // Without a notification area the window could not be brought back: it is minimised instead.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        hide();
    } else {
        showMinimized();
    }
}

void COrvixDlg::StartHidden() {
    HideToTray();
}

void COrvixDlg::EndSession() {
    // Bounded: a window that will not go must not hold the end up for good.
    for (int left = 16; left > 0; --left) {
        QWidget* open = QApplication::activePopupWidget();
        if (open == nullptr) {
            open = QApplication::activeModalWidget();
        }
        if (open == nullptr || open == this) {
            break;
        }
        if (auto* dialog = qobject_cast<QDialog*>(open)) {
            dialog->reject();
        } else {
            open->close();
        }
    }
    reject();
}

void COrvixDlg::AddTrayIcon() {
    tray_->Show(windowIcon());
}

bool COrvixDlg::IsTrayIconShown() const {
    return tray_->IsShown();
}
