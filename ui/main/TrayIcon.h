#pragma once

#include <QIcon>
#include <QObject>

class QMenu;
class QSystemTrayIcon;

// The launcher's icon in the notification area: a left click asks for the window, its menu's
// "设置" for the settings dialog, "关闭" to end the program; below them what support asks for.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // Adds the icon; adding it again while shown does nothing.
    void Show(const QIcon& icon);
    void Hide();
    bool IsShown() const;
    // Whether a balloon reaches the player: the icon sits in a notification area beside which Qt
    // draws its balloons (an X11 tray's). A D-Bus tray (StatusNotifierItem) hands balloons to the
    // notification service instead, so they are no way around a service that did not answer.
    bool ShowsBalloons() const;
    // A balloon from the icon, where the desktop shows them; nothing while the icon is hidden. Its
    // text shows as it is written, never as markup.
    void ShowMessage(const QString& title, const QString& text);

signals:
    void ShowWindowRequested();
    void SettingsRequested();
    void QuitRequested();
    void OpenLogFolderRequested();
    void CopyDiagnosticsRequested();
    void MessageClicked();

private:
    QSystemTrayIcon* icon_ = nullptr;
    QMenu* menu_ = nullptr;
};
