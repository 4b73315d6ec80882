// Starts a job that never ends, then ends the program: it must end with status 0 and never call
// the job's result handler.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <future>

#include "ui/base/BackgroundWork.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QObject owner;
    // Leaked on purpose: the worker waits on it until the process is gone.
    auto* never = new std::promise<void>;
    bool delivered = false;
    uibase::RunInBackground(
        &owner, [future = never->get_future().share()] { future.wait(); },
        [&delivered] { delivered = true; });
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    if (delivered || uibase::RunningBackgroundJobs() != 1) {
        std::fputs("the never-ending job looked finished\n", stderr);
        return 1;
    }
    return 0;
}
