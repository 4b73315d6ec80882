#include "ui/main/OfflinePanel.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/skin/SkinFiles.h"

namespace {

// The skin's colours: its blue, the deeper blue of a pressed button, its text greys.
const QColor kBlue(29, 160, 227);
const QColor kBlueDeep(16, 128, 196);
const QColor kText(51, 51, 51);
const QColor kTextMuted(120, 120, 120);
constexpr int kLogoSize = 64;

QLabel* Text(QWidget* parent, const QString& text, int pixelSize, QColor colour, bool bold) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("微软雅黑"));  // the skin's face
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

OfflinePanel::OfflinePanel(QWidget* parent) : QWidget(parent) {
    auto* logo = new QLabel(this);
    QImage mark = skin::LoadPicture(skin::ResourceFile(skin::ResourceKind::Icon, 128));
    if (!mark.isNull()) {
        const qreal ratio = mark.devicePixelRatio();
        mark = mark.scaled(QSize(kLogoSize, kLogoSize) * ratio, Qt::KeepAspectRatio,
                           Qt::SmoothTransformation);
        mark.setDevicePixelRatio(ratio);
        logo->setPixmap(QPixmap::fromImage(mark));
    }
    logo->setAlignment(Qt::AlignCenter);

    auto* title = Text(this, QStringLiteral("无法连接到服务器"), 18, kText, true);
    auto* detail =
        Text(this, QStringLiteral("请检查网络连接。网络恢复后，Orvix助手会自动登录并打开页面。"),
             13, kTextMuted, false);
    status_ = Text(this, {}, 12, kTextMuted, false);

    retry_ = new QPushButton(QStringLiteral("立即重试"), this);
    retry_->setCursor(Qt::PointingHandCursor);
    retry_->setFixedSize(120, 34);
    retry_->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; color: white; border: none; border-radius: 17px;"
            " font-family: '微软雅黑'; font-size: 14px; }"
            "QPushButton:hover { background: %2; } QPushButton:pressed { background: %2; }")
            .arg(kBlue.name(), kBlueDeep.name()));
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
