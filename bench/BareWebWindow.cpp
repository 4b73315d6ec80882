// The baseline of the start-up benchmark: a plain Qt WebEngine window loading one address, with
// the same marks the launcher prints under ORVIX_TRACE_STARTUP.
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QWebEngineView>
#include <QWindow>
#include <cstdio>

namespace {

void Mark(const char* what) {
    std::fprintf(stderr, "orvix.startup: %s %lld\n", what,
                 static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
}

// Watches the whole application from before the window is shown: the first exposure may be
// handled while show() runs.
class FirstExpose : public QObject {
public:
    explicit FirstExpose(const QWidget& window) : window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == window_.windowHandle()) {
            Mark("window-shown");
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    const QWidget& window_;
};

}  // namespace

int main(int argc, char** argv) {
    Mark("main");
    QApplication app(argc, argv);
    Mark("application-ready");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s URL\n", argv[0]);
        return 2;
    }
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadStarted, [] { Mark("page-load-started"); });
    FirstExpose firstExpose(view);
    app.installEventFilter(&firstExpose);
    view.resize(840, 718);
    bool reported = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool ok) {
        if (ok && !reported) {
            reported = true;
            Mark("page-complete");
        }
    });
    Mark("page-requested");
    view.setUrl(QUrl::fromEncoded(QByteArray(argv[1]), QUrl::StrictMode));
    view.show();
    return app.exec();
}
