/*
 * Covers a browser with an error page from the moment its address fails until a page loads or the
 * address changes. A failure fills in the texts, remembers the address and shows the panel; Retry
 * sends that address back to the browser and leaves the panel up, with its button disabled, until
 * the outcome arrives. A second failure runs the same path and makes the button usable again.
 */
#include "ui/web/PageErrorPanel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/skin/PanelLook.h"
#include "ui/web/CExplorer.h"

namespace {
constexpr int kLogoSize = 48;

QString RetryText() {
    return PageErrorPanel::tr("重新加载");
}
}  // namespace

// The panel is the browser's sibling, not its child, so both share one coordinate system and the
// browser's geometry can be copied as it is.
PageErrorPanel::PageErrorPanel(CExplorer* browser)
    : QWidget(browser->parentWidget()), browser_(browser) {
    setObjectName(QStringLiteral("page-error"));
    auto* logo = skin::PanelLogo(this, kLogoSize);
    title_ = skin::PanelText(this, {}, 16, skin::style::kPanelText, true);
    detail_ = skin::PanelText(this, {}, 13, skin::style::kCaptionGrey, false);
    detail_->setTextFormat(Qt::PlainText);  // the host comes from a page
    retry_ = skin::PanelButton(this, RetryText());
    connect(retry_, &QPushButton::clicked, this, &PageErrorPanel::Retry);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->addStretch(3);
    layout->addWidget(logo);
    layout->addSpacing(10);
    layout->addWidget(title_);
    layout->addSpacing(6);
    layout->addWidget(detail_);
    layout->addSpacing(16);
    layout->addWidget(retry_, 0, Qt::AlignHCenter);
    layout->addStretch(4);

    hide();
    // The filter is what keeps the panel on the browser when the dialog is resized.
    browser_->installEventFilter(this);
    connect(browser_, &CExplorer::PageFailed, this, &PageErrorPanel::OnPageFailed);
    connect(browser_, &CExplorer::DocumentComplete, this, [this](bool complete) {
        if (complete) {
            hide();
        }
    });
    // Another address than the failed one: the panel makes way for its page.
    connect(browser_, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        // A retry goes to the failed address itself, so the panel stays up while it loads.
        if (url != failed_) {
            hide();
        }
    });
}

QString PageErrorPanel::Title() const {
    return title_->text();
}

QString PageErrorPanel::Detail() const {
    return detail_->text();
}

void PageErrorPanel::Retry() {
    // Before the first failure there is no address to load.
    if (failed_.isEmpty()) {
        return;
    }
    retry_->setEnabled(false);
    retry_->setText(tr("正在加载…"));
    browser_->Navigate(failed_.toString());
}

void PageErrorPanel::OnPageFailed(const QUrl& url, session::PageFailure failure, int httpStatus) {
    failed_ = url;
    const session::PageFailureText text =
        session::DescribePageFailure(failure, httpStatus, url.host().toStdString());
    title_->setText(QString::fromStdString(text.title));
    detail_->setText(QString::fromStdString(text.detail));
    retry_->setEnabled(true);
    retry_->setText(RetryText());
    // The place is taken afresh and the panel raised, since it must lie above its sibling.
    setGeometry(browser_->geometry());
    show();
    raise();
}

bool PageErrorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        setGeometry(browser_->geometry());
    }
    // The event is only observed; the browser still gets its resize or move.
    return QWidget::eventFilter(watched, event);
}

void PageErrorPanel::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::white);
}
