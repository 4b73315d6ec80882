#include "ui/web/CDlgFlash.h"

#include <QWebEnginePage>

#include "session/PopupRules.h"
#include "ui/skin/EscapeKey.h"
#include "ui/web/CShockwaveflash.h"
#include "ui/web/Compositing.h"
#include "ui/web/PopupGeometry.h"

namespace {
constexpr int kCloseDelayMs = 50;
}

CDlgFlash::CDlgFlash(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint),
      whiteSeeThrough(DesktopComposites()),
      player_(new CShockwaveflash(this)) {
    // The movie's stage is transparent: where it draws nothing, the desktop shows through.
    setAttribute(Qt::WA_TranslucentBackground);
    connect(player_, &CShockwaveflash::FSCommand, this, &CDlgFlash::OnFSCommand);
    connect(&timer_, &QTimer::timeout, this, [this] { OnTimer(kTimerId); });
    CloseOnEscape(this, [this] { reject(); });  // the movie cannot keep the key
}

// An ended popup's movie page is discarded before it goes: torn down while its movie still drew
// in a see-through window, it left the engine's compositor ticking for the rest of the run,
// shown or hidden. Only a page nobody sees can be discarded.
CDlgFlash::~CDlgFlash() {
    if (!isVisible()) {
        player_->page()->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    }
}

int CDlgFlash::DoModal() {
    OnInitDialog();
    return exec();
}

void CDlgFlash::OnInitDialog() {
    if (const int period = session::TimerPeriodMs(seconds); period > 0) {
        timer_.start(period);
    }
    const QSize size = PopupSize(popupWidth, popupHeight, QSize(840, 670), parentWidget());
    QRect place(QPoint(0, 0), size);
    if (const QWidget* parent = parentWidget()) {
        const QRect frame = parent->frameGeometry();
        place.moveTopLeft(QPoint(frame.left() + (frame.width() - size.width()) / 2,
                                 frame.top() + (frame.height() - size.height()) / 2));
    }
    setGeometry(place);
    player_->setGeometry(rect());

    const QString address = query.isEmpty() ? movie : movie + QLatin1Char('?') + query;
    if (!address.isEmpty()) {
        player_->SetWhiteSeeThrough(whiteSeeThrough);
        player_->LoadMovie(0, address);
        player_->Play();
    }
}

// Both counters report the same frame, so the popup closes at the first tick.
void CDlgFlash::OnTimer(int timerId) {
    if (timerId != kTimerId) {
        return;
    }
    player_->FrameNum();
    player_->CurrentFrame();
    const long frames = player_->FrameNum();
    if (frames == player_->CurrentFrame()) {
        timer_.stop();
        QTimer::singleShot(kCloseDelayMs, this, &QDialog::reject);
    }
}

void CDlgFlash::OnFSCommand(const QString& command, const QString& args) {
    emit FSCommandReceived(command, args);
    if (command == QLatin1String("close")) {
        reject();
    }
}
