#pragma once

#include <QString>

// What pages may ask of the launcher through window.external. The main window carries them out;
// every call arrives on the window's thread, and the ones that run a dialog return when it closes.
class BridgeActions {
public:
    virtual ~BridgeActions() = default;

    virtual void ClosePagePopup() = 0;      // tovix_close
    virtual void ShowLoginDialog() = 0;     // tovix_Login
    virtual void ShowRegisterDialog() = 0;  // tovix_Register
    virtual void ReturnReminders() = 0;     // tovix_getTimer
    virtual void ShowPagePopup(const QString& url, const QString& extra, int width, int height,
                               bool modeless) = 0;  // tovix_alertBox
    virtual void PlayFlash(const QString& movie, const QString& query, int width, int height,
                           int seconds) = 0;  // tovix_playFlash
    virtual void CallMainPageFunction(const QString& name,
                                      const QString& argument) = 0;  // tovix_callJs
    virtual void RefreshUserInfo() = 0;                              // tovix_updateUser
};
