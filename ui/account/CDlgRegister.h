#pragma once

#include <QDialog>
#include <QImage>

class SignInHost;

// The registration dialog. For now only its window: the background and a close button; the
// form and the sign-up come with the registration work.
class CDlgRegister : public QDialog {
    Q_OBJECT

public:
    explicit CDlgRegister(SignInHost& host);
    ~CDlgRegister() override;

public slots:
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SignInHost& host_;
    QImage background_;
    bool closed_ = false;
};
