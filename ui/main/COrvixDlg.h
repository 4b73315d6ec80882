#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <map>
#include <string>

#include "api/RequestTypes.h"
#include "session/AccountSession.h"
#include "session/SignInWork.h"
#include "session/UserProfile.h"
#include "ui/account/SignInHost.h"
#include "ui/web/BridgeActions.h"

class CButtonST;
class CExplorer;
class CHyperLink;
class CImpIDispatch;
class CLabel;
class CPictureEx;
class QLabel;
class QMenu;
class QSystemTrayIcon;

// The launcher's only top-level window: caption-less and skinned, with the portal's page on the
// left. Closing it hides it to the notification area; only the area's menu (or Escape) ends the
// program.
class COrvixDlg : public QDialog, public BridgeActions, public SignInHost {
    Q_OBJECT
public:
    explicit COrvixDlg(CImpIDispatch* dispatch, QWidget* parent = nullptr);
    ~COrvixDlg() override;

    // Routes a command id as the window's buttons and menus raise it.
    void OnCommand(int id);
    void OnTimer(int timerId);
    void ShowPageLoading();

    // The child with a template or run-time control id; null when there is none.
    QWidget* Control(int id) const;
    bool IsTrayIconShown() const;

    bool signedIn = false;
    bool autoSignIn = false;
    UserProfile userProfile;
    // Set by an account switch, for the privilege icons.
    bool iconsAlreadySignedIn = false;
    // The login, registration or add-account dialog while one is open.
    QPointer<QWidget> openAccountDialog;

    void SetCurrentUser(const std::string& name) { session_.SetCurrentUser(name); }
    const std::string& currentUserName() const { return session_.currentUserName(); }
    const session::AccountSession& Session() const { return session_; }

    // SignInHost: what the account dialogs need from the window.
    QWidget* HostWindow() override { return this; }
    std::vector<std::string> SavedNames() const override { return session_.savedNames(); }
    std::string GetSavedSession(const std::string& name) const override;
    bool HasSavedSession(const std::string& name) const override;
    void SetSavedSession(const std::string& name, const std::string& token) override;
    void SignedIn(const std::string& name, const UserProfile& profile) override;
    void SetOpenAccountDialog(QWidget* dialog) override { openAccountDialog = dialog; }

    // BridgeActions: what the pages ask of the launcher.
    void ClosePagePopup() override;
    void ShowLoginDialog() override;
    void ShowRegisterDialog() override;
    void ReturnReminders() override;
    void ShowPagePopup(const QString& url, const QString& extra, int width, int height,
                       bool modeless) override;
    void PlayFlash(const QString& movie, const QString& query, int width, int height,
                   int seconds) override;
    void CallMainPageFunction(const QString& name, const QString& argument) override;
    void RefreshUserInfo() override;

signals:
    // A page of the portal was handed to the default browser (tests watch it too).
    void PageOpened(URL_TYPE type);
    // An account switch ended, signed in as the chosen account or not.
    void SwitchFinished(bool signedIn);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnInitDialog();
    void CreateControls();
    void SkinControls();
    void ShowSignedOutControls();
    void SetControlsVisible(std::initializer_list<int> ids, bool visible);
    QImage LoadBackground(const QString& name) const;
    template <typename T>
    T* AddControl(int id, T* control);

    void HideToTray();
    void AddTrayIcon();
    void ShowNormal();
    void OpenPortalPage(URL_TYPE type);
    void OpenPointsHelp();
    void OnDocumentComplete(bool complete);

    void RunLoginDialog();
    void RunRegisterDialog();
    void RunAddAccountDialog();
    void ShowPrivilegeHelp();
    void ShowAccountMenu();
    void OnAccountCommand(int id);
    void SwitchAccount(std::size_t index);
    void OnSwitchFinished(const std::string& name, const session::SignInOutcome& outcome);
    void SignOut();
    void ShowSignedOutView();
    void ShowProfile();
    void ShowLevel();
    void ShowAvatar();
    QLabel* LevelPicture(QLabel*& slot, int id);
    void LoadServerList(const std::string& token);
    void LoadPrivilegeIcons(const std::string& token);
    void LoadAds();
    void OnServerLineCommand(int index);
    void OnPrivilegeCommand(int index);
    void CheckForUpgrade();
    void CreatePrivilegeButtons();
    void LoadSavedAccounts();
    void AutoSignIn();
    void OnSignedIn();
    void PollNotices();
    void RefreshServerList();
    void SaveReminders();

    CImpIDispatch* dispatch_;
    std::map<int, QWidget*> controls_;
    CExplorer* mainPage_ = nullptr;
    CLabel* titleLabel_ = nullptr;
    CPictureEx* pageLoadingAnimation_ = nullptr;
    QImage signedOutBackground_;
    QImage signedInBackground_;
    QSystemTrayIcon* trayIcon_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QTimer noticeTimer_;
    QTimer serverListTimer_;
    QPoint dragOffset_;
    bool dragging_ = false;

    session::AccountSession session_;
    session::SwitchGuard switchGuard_;
    CPictureEx* switchAnimation_ = nullptr;
    QLabel* levelGlyph_ = nullptr;
    QLabel* levelFirstDigit_ = nullptr;
    QLabel* levelSecondDigit_ = nullptr;
    QLabel* experienceBar_ = nullptr;
    QLabel* experienceFill_ = nullptr;
};
