#include "app/StartupTrace.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

#include "platform/StartupMarks.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/web/CExplorer.h"

namespace {

// Watches the whole application from before the window is shown: the first exposure may be
// handled while show() runs, before the window's own handle could be watched.
class FirstExpose : public QObject {
public:
    explicit FirstExpose(COrvixDlg& dialog) : QObject(&dialog), dialog_(dialog) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == dialog_.windowHandle()) {
            platform::StartupMark("window-shown");
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    COrvixDlg& dialog_;
};

}  // namespace

void TraceStartup(COrvixDlg& dialog) {
    if (qEnvironmentVariableIsEmpty("ORVIX_TRACE_STARTUP")) {
        return;
    }
    qApp->installEventFilter(new FirstExpose(dialog));
    auto* page = static_cast<CExplorer*>(dialog.Control(mainlayout::IDC_MAIN_PAGE));
    auto reported = std::make_shared<bool>(false);
    QObject::connect(page, &CExplorer::DocumentComplete, &dialog, [reported](bool complete) {
        if (complete && !*reported) {
            *reported = true;
            platform::StartupMark("page-complete");
        }
    });
}
