#include "ui/main/OfflinePanel.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/skin/PanelLook.h"

namespace {
constexpr int kLogoSize = 64;
}  // namespace

OfflinePanel::OfflinePanel(QWidget* parent) : QWidget(parent) {
    auto* logo = skin::PanelLogo(this, kLogoSize);
    auto* title =
        skin::PanelText(this, QStringLiteral("无法连接到服务器"), 18, skin::kPanelText, true);
    auto* detail = skin::PanelText(
        this, QStringLiteral("请检查网络连接。网络恢复后，Orvix助手会自动登录并打开页面。"), 13,
        skin::kPanelTextMuted, false);
    status_ = skin::PanelText(this, {}, 12, skin::kPanelTextMuted, false);

    retry_ = skin::PanelButton(this, QStringLiteral("立即重试"));
    connect(retry_, &QPushButton::clicked, this, &OfflinePanel::RetryRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 0, 40, 0);
    layout->addStretch(3);
    layout->addWidget(logo);
    layout->addSpacing(16);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(detail);
    layout->addSpacing(24);
    layout->addWidget(retry_, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(status_);
    layout->addStretch(4);
}

void OfflinePanel::ShowWaiting(int seconds) {
    status_->setText(QStringLiteral("%1 秒后自动重试").arg(seconds));
    retry_->setEnabled(true);
}

void OfflinePanel::ShowTrying() {
    status_->setText(QStringLiteral("正在重新连接…"));
    retry_->setEnabled(false);
}

void OfflinePanel::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
}
