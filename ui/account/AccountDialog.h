#pragma once

#include <QDialog>
#include <QImage>

#include <map>

#include "ui/base/WindowDrag.h"

class CButtonST;
class SignInHost;

// What every account dialog (login, registration, adding an account) shares: a frameless window
// in the 8-point dialog font painted with its background picture, the skinned close button, its
// controls by id, a place on the centre of the main window, dragging by its free area, and the
// main window's open-dialog slot, which it holds from construction until it closes.
class AccountDialog : public QDialog {
    Q_OBJECT

public:
    ~AccountDialog() override;

    AccountDialog(const AccountDialog&) = delete;
    AccountDialog& operator=(const AccountDialog&) = delete;

    SignInHost& Host() const { return host_; }
    // The close button, made first so that it leads the Tab order; a click rejects the dialog.
    CButtonST* CloseButton() const { return close_; }
    // Set once the dialog has closed (accepted or not).
    bool IsClosed() const { return closed_; }
    // The control with a template or run-time id; null when there is none (yet).
    QWidget* Control(int id) const;

public slots:
    void done(int result) override;

protected:
    // background: the picture's name in the program's folder.
    AccountDialog(SignInHost& host, const QString& background, QSize size);

    // Puts the dialog on the centre of the main window; with every repaint too when asked, which
    // brings it back there even after a drag.
    void CentreOnHost();
    void SetCentreOnEveryPaint(bool on) { centreOnEveryPaint_ = on; }
    template <typename T>
    T* AddControl(int id, T* control) {
        controls_[id] = control;
        return control;
    }

    // Enter pressed (a physical key) in any of the dialog's controls, when no focused button or
    // link took it: the dialog's own action (sign in, register).
    virtual void OnEnterKey() {}
    // Any other physical key for one of the dialog's controls, before the control sees it.
    virtual void OnOwnKey(QObject* /*receiver*/, int /*key*/) {}
    // Keys are looked at before the focused control sees them; the on-screen keyboard's keys are
    // not physical and go straight to their control.
    bool eventFilter(QObject* watched, QEvent* event) override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SignInHost& host_;
    std::map<int, QWidget*> controls_;
    CButtonST* close_ = nullptr;
    QImage background_;
    uibase::WindowDrag drag_;
    bool centreOnEveryPaint_ = false;
    bool closed_ = false;
};
