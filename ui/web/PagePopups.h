#pragma once

#include <QObject>
#include <QPointer>

class CDlgConfirm;
class CDlgFlash;
class CDlgPriv;
class CImpIDispatch;
class QWebEngineProfile;
class QWidget;

// The popups of one window: its page popup and its privilege page, kept for the window's life,
// and a Flash popup for each movie. Calls arrive from pages, maybe from a popup's own page, so
// nothing here deletes a dialog that a call may still be running in.
class PagePopups : public QObject {
    Q_OBJECT
public:
    PagePopups(CImpIDispatch* dispatch, QWidget* window);

    // tovix_alertBox: modeless returns at once, modal when the popup has closed.
    void ShowPagePopup(const QString& url, const QString& extra, int width, int height,
                       bool modeless);
    // tovix_close: ends the page popup when it is open.
    void ClosePagePopup();
    // tovix_playFlash: runs a Flash popup modally over the window.
    void PlayFlash(const QString& movie, const QString& query, int width, int height, int seconds);
    // Runs the privilege page modally; the token is added to the address when given.
    void ShowPrivilegePage(const QString& url, const QString& ssid, int width, int height);
    // Closes the privilege page when it is open (before a sign-in dialog takes over).
    void ClosePrivilegePage();

    // The browser session of the window's page: popups opened from now on load in it.
    void UseProfile(QWebEngineProfile* profile);

    // Made when first needed: each holds a page of its own, which the window's start need not pay.
    CDlgConfirm* PagePopup();
    CDlgPriv* PrivilegePage();

signals:
    // A Flash popup is about to run (tests reach it here while it runs modally).
    void FlashOpening(CDlgFlash* dialog);

private:
    CImpIDispatch* dispatch_;
    QWidget* window_;
    QWebEngineProfile* profile_ = nullptr;
    CDlgConfirm* pagePopup_ = nullptr;
    CDlgPriv* privilegePage_ = nullptr;
};
