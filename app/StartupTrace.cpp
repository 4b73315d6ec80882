#include "app/StartupTrace.h"

#include <QEvent>
#include <QObject>
#include <QWindow>

#include "platform/StartupMarks.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/web/CExplorer.h"

namespace {

class FirstExpose : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            platform::StartupMark("window-shown");
            watched->removeEventFilter(this);
        }
        return false;
    }
};

}  // namespace

void TraceStartup(COrvixDlg& dialog) {
    if (qEnvironmentVariableIsEmpty("ORVIX_TRACE_STARTUP")) {
        return;
    }
    dialog.windowHandle()->installEventFilter(new FirstExpose(&dialog));
    auto* page = static_cast<CExplorer*>(dialog.Control(mainlayout::IDC_MAIN_PAGE));
    auto reported = std::make_shared<bool>(false);
    QObject::connect(page, &CExplorer::DocumentComplete, &dialog, [reported](bool complete) {
        if (complete && !*reported) {
            *reported = true;
            platform::StartupMark("page-complete");
        }
    });
}
