// The longest time the main window's event loop was blocked during a start with automatic
// sign-in, a sign-in through the login dialog, an account switch and a server-list refresh,
// against the reference portal on loopback. Goal: under 50 ms each.
//   build/<preset>/bin/orvix_bench_event_loop
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "platform/Shell.h"
#include "tests/support/PortalProcess.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CPasswordControl.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/web/CImpIDispatch.h"

namespace {

// Ticks every millisecond; a late tick means the loop was busy for that long.
class LoopMeter {
public:
    LoopMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, clock_.restart()); });
        timer_.start();
        clock_.start();
    }
    void Reset() {
        longest_ = 0;
        clock_.restart();
    }
    qint64 LongestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

std::string Register(const std::string& name) {
    std::string answer;
    CCommonUtils::Register(name, "secret", answer);
    Json::Value root;
    Json::Reader().parse(answer, root);
    return root["res"]["ssid"].asString();
}

void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (getuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QApplication application(argc, argv);
    testsupport::PortalProcess portal("", {"--pbkdf2-iterations", "1000"});
    if (!portal.Running()) {
        std::fputs("the reference portal did not start\n", stderr);
        return 1;
    }
    setenv("ORVIX_API_BASE", portal.BaseUrl().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (portal.Folder() / "config").c_str(), 1);
    std::filesystem::current_path(portal.Folder());
    platform::SetUrlOpener([](const std::string&) {});

    const std::string first = Register("bench_a");
    const std::string second = Register("bench_b");
    app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, "bench_a");
    app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, first);
    app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, true);
    app::AppendSavedAccount("bench_a", first);
    app::AppendSavedAccount("bench_b", second);

    LoopMeter meter;
    CImpIDispatch dispatch;

    meter.Reset();
    QElapsedTimer building;
    building.start();
    COrvixDlg window(&dispatch);
    const qint64 built = building.elapsed();
    QSignalSpy started(&window, &COrvixDlg::StartupSignInFinished);
    window.show();
    if (started.isEmpty() && !started.wait(30000)) {
        std::fputs("the start-up sign-in did not finish\n", stderr);
        return 1;
    }
    Settle(500);  // the avatar and the page follow the sign-in
    const qint64 start = meter.LongestMs();

    window.OnCommand(60);  // sign out, then in again through the dialog
    Settle(200);
    meter.Reset();
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget())) {
            dialog->AccountCombo()->setEditText(QStringLiteral("bench_a"));
            dialog->PasswordControl()->Edit()->setText(QStringLiteral("secret"));
            dialog->RequestLogin();
        }
    });
    window.OnCommand(mainlayout::IDC_SIGN_IN);  // returns when the dialog has signed in
    Settle(500);
    const qint64 signIn = meter.LongestMs();

    const auto& names = window.Session().savedNames();
    const auto at = std::find(names.begin(), names.end(), "bench_b") - names.begin();
    QSignalSpy switched(&window, &COrvixDlg::SwitchFinished);
    meter.Reset();
    window.OnCommand(100 + static_cast<int>(at));
    switched.wait(30000);
    Settle(500);
    const qint64 switchMs = meter.LongestMs();

    meter.Reset();
    window.OnTimer(kServerListTimerId);
    Settle(500);
    const qint64 refresh = meter.LongestMs();

    std::printf(
        "longest event-loop block (goal < 50 ms each): start %lld ms, sign-in %lld ms, switch "
        "%lld ms, server-list refresh %lld ms (building the window itself: %lld ms)\n",
        static_cast<long long>(start), static_cast<long long>(signIn),
        static_cast<long long>(switchMs), static_cast<long long>(refresh),
        static_cast<long long>(built));
    return window.IsSignedIn() && window.currentUserName() == "bench_b" ? 0 : 1;
}
