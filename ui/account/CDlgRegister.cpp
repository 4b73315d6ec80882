#include "ui/account/CDlgRegister.h"

#include <QPainter>

#include "ui/account/DialogPlacement.h"
#include "ui/account/SignInHost.h"
#include "ui/skin/CButtonST.h"
#include "ui/skin/DialogUnits.h"
#include "ui/skin/SkinFiles.h"

namespace {

constexpr QSize kTemplateUnits{269, 213};
const QColor kCloseTransparent(244, 244, 244);

}  // namespace

CDlgRegister::CDlgRegister(SignInHost& host)
    : QDialog(host.HostWindow(), Qt::Dialog | Qt::FramelessWindowHint), host_(host) {
    host_.SetOpenAccountDialog(this);
    background_ = QImage(skin::ProgramFile(QStringLiteral("register.png")));
    resize(account::TrimmedDialogSize(kTemplateUnits, 4, 6));
    auto* close = new CButtonST(this);
    close->setGeometry(width() - 40, 0, 40, 21);
    QPalette face = close->palette();
    face.setColor(QPalette::Button, kCloseTransparent);
    close->setPalette(face);
    close->SetPictures(
        QImage(skin::ProgramFile(QStringLiteral("\\Pic\\窗口按钮-关闭按钮-划过状态.jpg"))),
        kCloseTransparent,
        QImage(skin::ProgramFile(QStringLiteral("\\Pic\\窗口按钮-关闭按钮-正常状态.jpg"))),
        kCloseTransparent);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    if (QWidget* main = host_.HostWindow(); main != nullptr) {
        move(account::CentreOn(main->frameGeometry(), size()));
    }
}

CDlgRegister::~CDlgRegister() {
    if (!closed_) {
        host_.SetOpenAccountDialog(nullptr);
    }
}

void CDlgRegister::done(int result) {
    if (!closed_) {
        closed_ = true;
        host_.SetOpenAccountDialog(nullptr);
    }
    QDialog::done(result);
}

void CDlgRegister::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), background_);
}
