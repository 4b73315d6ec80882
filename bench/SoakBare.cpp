/*
 * Loads one account's page over and over in a plain web view and writes what it measures to
 * standard output as lines of text. RunBareWindow does its work in order on the calling thread:
 * the load cycles, a pause, then the idle measurement. Load and Wait block their caller but spin a
 * local event loop, so the view goes on loading and painting meanwhile.
 */
#include "bench/SoakBare.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>

#include "api/CommonUtils.h"
#include "bench/ProcessFigures.h"

namespace {

// Loads the page and waits for its end, a minute at most.
void Load(QWebEngineView& view, const QUrl& url) {
    QEventLoop loop;
    const auto done = QObject::connect(&view, &QWebEngineView::loadFinished, &loop,
                                       [&loop](bool) { loop.quit(); });
    // Whichever comes first ends the loop; a load that hangs costs a minute and the cycles go on.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    view.setUrl(url);
    loop.exec();
    QObject::disconnect(done);
}

void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int RunBareWindow(const QString& ssid, const SoakOptions& options) {
    QWebEngineView view;
    view.resize(840, 718);
    view.show();
    for (int cycle = 1; cycle <= options.cycles; ++cycle) {
        // Signed afresh each time, as the launcher does.
        Load(view, QUrl::fromEncoded(QByteArray::fromStdString(
                                         CCommonUtils::GetGameServerURL(ssid.toStdString())),
                                     QUrl::StrictMode));
        if (cycle % options.every == 0 || cycle == 1) {
            std::printf("%s\n", SampleLine(cycle, MeasureProcess()).c_str());
            std::fflush(stdout);
        }
    }
    // Lets the last load's work die down before the first idle reading.
    Wait(2000);
    const ProcessFigures before = MeasureProcess();
    const auto threadsBefore = ThreadCpuSeconds();
    Wait(options.idleSeconds * 1000);
    const ProcessFigures after = MeasureProcess();
    std::printf("idle %.3f %.3f\n", after.ownCpuSeconds - before.ownCpuSeconds,
                after.engineCpuSeconds - before.engineCpuSeconds);
    for (const auto& [name, used] : ThreadCpuSince(threadsBefore)) {
        std::printf("thread %.3f %s\n", used, name.c_str());
    }
    return 0;
}
