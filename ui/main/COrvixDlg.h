#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "session/AccountSession.h"
#include "session/MainViews.h"
#include "session/SignInWork.h"
#include "session/StartLoads.h"
#include "session/UserProfile.h"
#include "ui/account/SignInHost.h"
#include "ui/base/WindowDrag.h"
#include "ui/web/BridgeActions.h"

class CButtonST;
class CExplorer;
class CHyperLink;
class CImpIDispatch;
class CLabel;
class CPictureEx;
class NoticeController;
class OfflinePanel;
class PagePopups;
class PrivilegeController;
class PrivilegeStrip;
class ProfileController;
class ProfileHeader;
class QPushButton;
class ReconnectTimer;
class ServerListColumn;
class ServerListController;
class TrayIcon;
class UpgradeController;

// The launcher's only top-level window: caption-less and skinned, with the portal's page on the
// left. It is a frame: the areas around the page are panels that take view data in and report
// what the player asks for, each fed by the controller of its feature (servers and reminders,
// privilege icons, notices, upgrade, profile), which owns that feature's state, timers and
// background work. The frame builds the panels, wires them to their controllers, keeps the
// sign-in views and the main page, and routes the commands that still come as ids. Closing it
// hides it to the notification area; only the area's menu (or Escape) ends the program.
class COrvixDlg : public QDialog, public BridgeActions, public SignInHost {
    Q_OBJECT
public:
    // The portal client outlives the window and the work it started. pendingUpdate is the
    // application's flag, set when a verified setup program was fetched; the window's end stops
    // that download and waits for it, so the flag is final then.
    explicit COrvixDlg(CImpIDispatch* dispatch, QWidget* parent = nullptr,
                       session::PortalClient& portal = session::DefaultPortalClient(),
                       std::atomic<bool>* pendingUpdate = nullptr);
    ~COrvixDlg() override;

    // Routes a command id as the window's buttons and menus raise it.
    void OnCommand(int id);
    // The launcher's end, from the notification area's "关闭" or from the session's end: menus and
    // dialogs still open are dismissed first, so that their own loops return, then the window
    // finishes and its owner tears it down in order.
    void EndSession();
    void OnTimer(int timerId);
    void ShowPageLoading();

    // The child with a template or run-time control id, for tests; null when there is none.
    QWidget* Control(int id) const;
    bool IsTrayIconShown() const;

    bool IsSignedIn() const { return session_.signedIn(); }
    // The login, registration or add-account dialog while one is open.
    QWidget* OpenAccountDialog() const { return openAccountDialog_; }

    void SetCurrentUser(const std::string& name) { session_.SetCurrentUser(name); }
    const std::string& currentUserName() const { return session_.currentUserName(); }
    // Who is signed in, with which profile and token, and the saved accounts.
    const session::AccountSession& Session() const { return session_; }
    PagePopups& Popups() const { return *popups_; }

    // SignInHost: what the account dialogs need from the window.
    QWidget* HostWindow() override { return this; }
    std::vector<std::string> SavedNames() const override { return session_.savedNames(); }
    std::string GetSavedSession(const std::string& name) const override;
    bool HasSavedSession(const std::string& name) const override;
    void SetSavedSession(const std::string& name, const std::string& token) override;
    void SignedIn(const std::string& name, const UserProfile& profile) override;
    void SignedInAddedAccount(const std::string& name, const UserProfile& profile) override;
    void SetOpenAccountDialog(QWidget* dialog) override;
    session::PortalClient& Portal() override { return portal_; }
    void JumpPage(URL_TYPE type) override { OpenPortalPage(type, PageToken::None); }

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

    // The start of --hidden: in the notification area, or minimised where the desktop has none.
    void StartHidden();

signals:
    // A page of the portal was handed to the default browser (tests watch it too).
    void PageOpened(URL_TYPE type);
    // An account switch ended, signed in as the chosen account or not.
    void SwitchFinished(bool signedIn);
    // The start-up sign-in has settled: signed in automatically or showing the signed-out view.
    void StartupSignInFinished(bool signedIn);
    // The player's profile was read again and shown.
    void UserInfoRefreshed();
    // The upgrade check ended (a session::UpgradeCheckEnd).
    void UpgradeCheckEnded(int end);
    // A privilege list arrived with its pictures (loaded) or did not (failed or unreadable).
    void PrivilegeIconsLoaded(bool loaded);
    // The server list's fetch ended; false when the portal gave no list.
    void ServerListLoaded(bool loaded);
    // A server the player asked to be reminded of has opened (a message on the desktop says so).
    void ServerOpened(const QString& id);
    // The main page could not reach the portal: the offline page shows, the next attempt is timed.
    void PortalUnreachable();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void customEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void OnInitDialog();
    void CreateControls();
    void SkinControls();
    void ShowView(mainviews::View view);
    template <typename T>
    T* AddControl(int id, T* control);

    void HideToTray();
    void AddTrayIcon();
    void ShowNormal();
    // Whether a page gets the player's token: while signed in, or never.
    enum class PageToken { WhenSignedIn, None };
    void OpenPortalPage(URL_TYPE type, PageToken token = PageToken::WhenSignedIn);
    void OpenPointsHelp();
    void OnDocumentComplete(bool complete);

    void RunLoginDialog();
    void RunRegisterDialog();
    void RunAddAccountDialog();
    void RunSettingsDialog();
    void ShowPrivilegeHelp();
    void ShowAccountMenu();
    void OnAccountCommand(int id);
    void SwitchAccount(std::size_t index);
    void OnSwitchFinished(const std::string& name, const session::SignInOutcome& outcome);
    void SignOut();
    void ShowSignedOutView();
    void AfterStartPage(std::function<void()> work);
    void SettleStartPage();
    void LoadSavedAccounts();
    void StartStepDone();
    void AutoSignIn();
    void OnAutoSignInFinished(const session::AutoSignInSettings& settings,
                              const session::SignInOutcome& outcome);
    void LoadStartContent(session::StartLoads::Due due);
    void OnPagesKnown();
    void OnSignedIn();
    void OpenMainPage(const std::string& account, const std::string& url);

    // While the portal cannot be reached (COrvixDlgOffline.cpp).
    void WatchConnection();
    bool IsOfflineShown() const;
    void ShowOffline();
    void TellOfflineReason();
    void RetryConnection();
    void OnPageReached();

    // The features' controllers, made with the panels they feed (COrvixDlgFeatures.cpp).
    void CreateFeatures();
    void CreatePrivilegeButtons();
    void OnUpgradeCheckEnd(int end);
    // Entry points of the features, kept where a reader of the window looks for them: each
    // delegates to its controller.
    void LoadServerList(const std::string& token);
    void RefreshServerList();
    void LoadPrivilegeIcons(const std::string& token);
    void PollNotices();
    void PlayServer(const QString& id);

    CImpIDispatch* dispatch_;
    session::PortalClient& portal_;
    std::atomic<bool>* pendingUpdate_;
    std::map<int, QWidget*> controls_;  // by id, for Control()
    CButtonST* closeButton_ = nullptr;
    CButtonST* minimizeButton_ = nullptr;
    CButtonST* signInButton_ = nullptr;
    CButtonST* payButton_ = nullptr;
    CButtonST* exchangeButton_ = nullptr;
    CButtonST* forumButton_ = nullptr;
    CButtonST* quickRegisterButton_ = nullptr;
    CLabel* titleLabel_ = nullptr;
    CLabel* privilegeCaption_ = nullptr;
    QPushButton* privilegePlaceholder_ = nullptr;
    CHyperLink* registerHint_ = nullptr;
    CExplorer* mainPage_ = nullptr;
    CPictureEx* pageLoadingAnimation_ = nullptr;
    // The loading picture stands still at first and turns once the wait goes on: where the window
    // is composed in software each frame redraws all of it, taking time the page's load needs.
    static constexpr int kLoadingTurnsAfterMs = 400;
    QTimer loadingTurns_;
    CPictureEx* switchAnimation_ = nullptr;
    ProfileHeader* header_ = nullptr;
    TrayIcon* tray_ = nullptr;
    OfflinePanel* offline_ = nullptr;  // over the page while the portal is out of reach; made then
    ReconnectTimer* reconnect_ = nullptr;
    ServerListColumn* serverList_ = nullptr;    // right of the page, under the headers 1036, 1037
    PrivilegeStrip* privilegeStrip_ = nullptr;  // in place of the placeholder 1041
    PagePopups* popups_ = nullptr;

    // The features, each with its own state, timers and background work.
    ServerListController* servers_ = nullptr;
    PrivilegeController* privileges_ = nullptr;
    NoticeController* notices_ = nullptr;
    UpgradeController* upgrade_ = nullptr;
    ProfileController* profile_ = nullptr;

    QImage signedOutBackground_;
    QImage signedInBackground_;
    uibase::WindowDrag drag_;

    session::AccountSession session_;
    // "autoLogin" as the start read it: which signed-out view the start shows.
    bool autoSignIn_ = false;
    QPointer<QWidget> openAccountDialog_;
    session::SwitchGuard switchGuard_;
    // The configured page addresses have arrived (or their exchange failed); a page button
    // pressed before waits here.
    bool pagesKnown_ = false;
    // The guest page was asked for while the window was built; the start-up's signed-out view
    // finds it loading or loaded and does not ask again.
    bool startPageOpened_ = false;
    // The start's automatic sign-in follows the configuration and the saved accounts.
    int startStepsLeft_ = 2;
    // The start's page comes first: what fills the rest of the window is asked for once that page
    // has loaded or failed, or after a short wait at most, so that those answers and the redraws
    // they bring do not hold the page up. From then on it is asked for at once.
    static constexpr int kStartPageWaitMs = 500;
    bool startPageSettled_ = false;
    QTimer startPageWait_;
    std::vector<std::function<void()>> afterStartPage_;
    session::StartLoads startLoads_;
    std::optional<std::pair<URL_TYPE, PageToken>> pendingPage_;
};
