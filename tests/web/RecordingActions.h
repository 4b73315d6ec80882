/*
 * Stands in for the launcher behind the bridge: each override appends a line of text to one shared
 * list, so a test can compare which calls came, in what order and with what arguments. Two
 * optional hooks run inside their call.
 */
#pragma once

#include <QStringList>
#include <functional>

#include "ui/web/BridgeActions.h"

// Records what pages ask of the launcher, one line per call.
class RecordingActions : public BridgeActions {
public:
    void ClosePagePopup() override { calls << "close"; }
    void ShowLoginDialog() override {
        calls << "login";
        // The line is recorded before the hook runs, so calls made from within it are listed after
        // "login".
        if (whileLoginShows)
            whileLoginShows();
    }
    void ShowRegisterDialog() override { calls << "register"; }
    void ReturnReminders() override {
        calls << "timers";
        if (whileTimersAsked)
            whileTimersAsked();
    }
    void ShowPagePopup(const QString& url, const QString& extra, int w, int h,
                       bool modeless) override {
        // The flag prints as a number: "popup u|x|300|200|1" is a modeless popup.
        calls << QStringLiteral("popup %1|%2|%3|%4|%5").arg(url, extra).arg(w).arg(h).arg(modeless);
    }
    void PlayFlash(const QString& movie, const QString& query, int w, int h, int s) override {
        calls << QStringLiteral("flash %1|%2|%3|%4|%5").arg(movie, query).arg(w).arg(h).arg(s);
    }
    void CallMainPageFunction(const QString& name, const QString& argument) override {
        calls << QStringLiteral("callJs %1|%2").arg(name, argument);
    }
    void RefreshUserInfo() override { calls << "updateUser"; }

    QStringList calls;
    // Runs inside the login call, as the real dialog would.
    std::function<void()> whileLoginShows;
    std::function<void()> whileTimersAsked;
};
