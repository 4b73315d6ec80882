#pragma once

#include <QDialog>
#include <QImage>

#include "session/SettingsChange.h"
#include "ui/base/WindowDrag.h"

class CButtonST;
class QAbstractButton;
class QVBoxLayout;

// "设置": the skin's title band and close button over one column of groups. A change applies at
// once: the dialog tells it through SettingsChanged and the window keeps it.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    SettingsDialog(QWidget* parent, const app::LauncherSettings& settings);

    const app::LauncherSettings& Settings() const { return settings_; }
    CButtonST* CloseButton() const { return close_; }

signals:
    void SettingsChanged(const app::LauncherSettings& before, const app::LauncherSettings& after);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void AddGroups(QVBoxLayout* column);
    void Change(bool app::LauncherSettings::*field, bool value);

    app::LauncherSettings settings_;
    CButtonST* close_ = nullptr;
    QImage band_;
    uibase::WindowDrag drag_;
};
