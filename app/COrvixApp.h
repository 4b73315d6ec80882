#pragma once

#include <QLockFile>
#include <atomic>
#include <memory>

#include "app/CommandLine.h"

class CImpIDispatch;
class SessionEnd;
class SingleInstance;

// The application: hands a pending update over, keeps one launcher per user, reports the start
// and runs the main window until the player quits.
class COrvixApp {
public:
    explicit COrvixApp(app::CommandLine line = {});
    ~COrvixApp();

    // True only when the update was handed over; false after the main window closed or when
    // another launcher was found.
    bool InitInstance();
    // After the window: records a pending update, then stops what is still out.
    int ExitInstance();
    // The single-instance lock, for `main` to release once the application object has gone; null
    // when this launcher holds none.
    std::unique_ptr<QLockFile> TakeInstanceLock();

    // Set by the main window's download worker when a verified setup program is in place; read
    // once the window, and with it the worker, has ended.
    std::atomic<bool> pendingUpdate{false};

private:
    void ShowUpdateBox();

    app::CommandLine line_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<CImpIDispatch> dispatch_;
    std::unique_ptr<SessionEnd> sessionEnd_;
};
