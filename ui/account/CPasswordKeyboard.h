#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "ui/account/KeyboardModel.h"

class QLineEdit;
class QWindow;

namespace account {
class SystemKeys;
}

// The on-screen password keyboard: a frameless window under the password field whose character
// rows are rotated by offsets drawn when the keyboard is built. Clicking a key types into the
// field's edit; the window goes away when it loses the focus or its close key is used, and the
// same keyboard (same offsets) comes back on the next ShowKeyboard. Escape closes it too.
// Assistive technology sees each key as a button named by what it types now, and can press it.
class CPasswordKeyboard : public QWidget {
    Q_OBJECT

public:
    // The pictures come from the skin folder; keys may be replaced by tests.
    explicit CPasswordKeyboard(QWidget* owner, QLineEdit* target,
                               account::SystemKeys* keys = nullptr, const QString& skinFolder = {});
    CPasswordKeyboard(QWidget* owner, QLineEdit* target, const account::RowOffsets& offsets,
                      account::SystemKeys* keys = nullptr, const QString& skinFolder = {});

    // Shows the window with its top-left corner at a screen point and gives it the focus.
    void ShowAt(QPoint topLeft);
    // Picks up the physical Shift and Caps Lock state, as when the window is created.
    void ReadSystemState();

    const account::KeyboardModel& Model() const { return model_; }
    // The window's client area (the background picture) inside the one-pixel frame.
    QRect ClientRect() const;
    // Client pixels to widget pixels.
    QPoint ToWidget(QPoint client) const { return client + ClientRect().topLeft(); }

    // What a key is called: the character it types now, or what it does.
    QString KeyName(account::KeyId key) const;
    // A key pressed as a click on it would press it.
    void PressKey(account::KeyId key);

signals:
    // A character or Backspace was sent to the edit.
    void Typed(char character);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnFocusWindowChanged(QWindow* focused);
    void LoadPictures(const QString& folder);
    void Act(const account::KeyAction& action);
    void SendToEdit(char character);
    void CloseKeyboard();
    void UpdateShiftFromSystem();
    QPoint ClientPoint(const QMouseEvent* event) const;

    void PaintCharacterKeys(QPainter& painter) const;
    void PaintSpecialKeys(QPainter& painter) const;
    void PaintCell(QPainter& painter, const QImage& strip, QSize cell, QRect target,
                   int index) const;
    int StateCell(account::KeyId key, bool latched) const;

    account::KeyboardModel model_;
    account::SystemKeys* keys_;
    QPointer<QLineEdit> target_;
    QImage background_, keyStrip_, shiftStrip_, backspaceStrip_, closeStrip_;
    bool hadFocus_ = false;  // the window got the focus since it was shown
};
