/*
 * Builds a white page of logo, texts and two buttons, and moves it between waiting and trying.
 * ShowReason sets the words and decides whether a countdown may appear, and ShowWaiting and
 * ShowTrying then change only the status line and the retry button. The panel makes no connection
 * attempt itself: its buttons just emit signals.
 */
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
    title_ = skin::PanelText(this, {}, 18, skin::style::kPanelText, true);
    detail_ = skin::PanelText(this, {}, 13, skin::style::kCaptionGrey, false);
    status_ = skin::PanelText(this, {}, 12, skin::style::kCaptionGrey, false);

    login_ = skin::PanelButton(this, QStringLiteral("打开登录页面"));
    connect(login_, &QPushButton::clicked, this, &OfflinePanel::NetworkLoginRequested);

    retry_ = skin::PanelButton(this, QStringLiteral("立即重试"));
    connect(retry_, &QPushButton::clicked, this, &OfflinePanel::RetryRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 0, 40, 0);
    // Spare height is shared 3 to 4, so the content sits a little above the middle: of 70 spare
    // pixels, 30 go above and 40 below.
    layout->addStretch(3);
    layout->addWidget(logo);
    layout->addSpacing(16);
    layout->addWidget(title_);
    layout->addSpacing(8);
    layout->addWidget(detail_);
    layout->addSpacing(24);
    layout->addWidget(login_, 0, Qt::AlignHCenter);
    layout->addWidget(retry_, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(status_);
    layout->addStretch(4);
    ShowReason(session::OfflineReason::Unreachable);
}

void OfflinePanel::ShowReason(session::OfflineReason reason) {
    const session::OfflineWords words = session::WordsFor(reason);
    title_->setText(QString::fromStdString(words.title));
    detail_->setText(QString::fromStdString(words.detail));
    login_->setVisible(words.offersLogin);
    countsDown_ = words.countsDown;
    // ShowWaiting stops writing the status for such a reason, so a countdown left from an earlier
    // one must be cleared here.
    if (!countsDown_) {
        status_->clear();
    }
}

void OfflinePanel::ShowWaiting(int seconds) {
    if (countsDown_) {
        status_->setText(QStringLiteral("%1 秒后自动重试").arg(seconds));
    }
    retry_->setEnabled(true);
}

void OfflinePanel::ShowTrying() {
    status_->setText(QStringLiteral("正在重新连接…"));
    // The button stays off during an attempt until ShowWaiting turns it on again.
    retry_->setEnabled(false);
}

void OfflinePanel::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
}
