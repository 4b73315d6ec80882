// The longest time the main window's event loop was blocked during a start with automatic
// sign-in, a sign-in through the login dialog, an account switch and a server-list refresh,
// against the reference portal on loopback. Goal: under 50 ms each. Then the time from Enter in
// the login dialog to the signed-in view, and from the account menu's click to the new profile,
// beside the time the same exchanges take made directly through the client (the portal's
// answer); the launcher's own share is the difference (goal: under 50 ms). Last, the block while
// the hourly notice poll takes hostile feeds (200 000 notices, a 1 MB title or body) beside a
// feed of one notice.
//   build/<preset>/bin/orvix_bench_event_loop
// With --locked-keyring instead: the keyring holds the token key locked and its unlock prompt is
// never answered; the longest block from building the window to a second after it shows, and
// over a sign-in through the login dialog while the prompt stays open.
//   build/<preset>/bin/orvix_bench_event_loop --locked-keyring
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "api/CommonUtils.h"
#include "config/ConfigFile.h"
#include "config/TokenText.h"
#include "platform/Shell.h"
#include "session/SignInWork.h"
#include "tests/support/LockedKeyring.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/TestAuthority.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CPasswordControl.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowEvents.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/main/NoticeToast.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/web/CImpIDispatch.h"
#include "ui/web/WebSchemes.h"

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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds a call takes, median of a few.
template <typename Call>
double DirectMs(Call call) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        call();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

NoticeToast* ShownToast() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* toast = dynamic_cast<NoticeToast*>(widget); toast && toast->isVisible()) {
            return toast;
        }
    }
    return nullptr;
}

// A feed answer of `count` shown notices, the first with the given title and body.
std::string NoticeFeed(int count, const std::string& title, const std::string& body) {
    std::string feed = R"({"error":"0","res":[)";
    for (int i = 0; i < count; ++i) {
        feed += i == 0 ? R"({"type":"3","title":")" + title + R"(","content":")" + body + "\"}"
                       : R"(,{"type":"3","title":"t"})";
    }
    return feed + "]}";
}

// Signs in through the login dialog; returns once the dialog has signed in.
void SignInThroughDialog(COrvixDlg& window, const char* name) {
    QTimer::singleShot(0, [name] {
        if (auto* dialog = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget())) {
            dialog->AccountCombo()->setEditText(QString::fromUtf8(name));
            dialog->PasswordControl()->Edit()->setText(QStringLiteral("secret"));
            QTest::keyClick(dialog->PasswordControl()->Edit(), Qt::Key_Return);
        }
    });
    window.OnCommand(mainlayout::IDC_SIGN_IN);
}

// The start as the launcher makes it (the key asked for on a worker while the window is built)
// with a token the keyring's key sealed, then a sign-in while the prompt is still open.
int LockedKeyringRun() {
    testsupport::LockedKeyring keyring;
    testsupport::PortalProcess portal("", {"--pbkdf2-iterations", "1000"});
    if (keyring.Address().empty() || !portal.Running()) {
        std::fprintf(stderr, "no locked keyring or no portal: %s\n", keyring.Problem().c_str());
        return 1;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", keyring.Address().c_str(), 1);
    setenv("ORVIX_API_BASE", portal.BaseUrl().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (portal.Folder() / "config").c_str(), 1);
    std::filesystem::current_path(portal.Folder());
    Register("bench_k");
    // Sealed under the keyring's key ("v2"): only that key opens it.
    app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, "bench_k");
    app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserTokenKey,
                           "7632" + std::string(88, '0'));
    app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, true);
    std::thread([] { app::PrepareTokenKey(); }).detach();

    LoopMeter meter;
    CImpIDispatch dispatch;
    COrvixDlg window(&dispatch);
    window.show();
    Settle(1000);
    const qint64 start = meter.LongestMs();
    meter.Reset();
    SignInThroughDialog(window, "bench_k");
    Settle(1000);
    const qint64 signIn = meter.LongestMs();
    std::printf(
        "locked keyring, unlock prompt never answered: longest event-loop block from building "
        "the window to a second after it shows %lld ms, signing in through the dialog %lld ms "
        "(signed in: %s)\n",
        static_cast<long long>(start), static_cast<long long>(signIn),
        window.IsSignedIn() ? "yes" : "no");
    return window.IsSignedIn() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (getuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    testsupport::TrustTestAuthority();
    RegisterWebSchemes();  // as the launcher does, before the application object
    QApplication application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--locked-keyring") == 0) {
        platform::SetUrlOpener([](const std::string&) {});
        const int status = LockedKeyringRun();
        std::fflush(nullptr);
        _exit(status);  // the key's worker may still wait for the prompt
    }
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

    // Sign out, then in again through the dialog, a few times.
    constexpr int kRounds = 5;
    std::vector<double> signInTimes;
    qint64 signIn = 0;
    for (int round = 0; round < kRounds; ++round) {
        window.OnCommand(60);
        Settle(200);
        meter.Reset();
        QElapsedTimer enter;
        QTimer::singleShot(0, [&enter] {
            if (auto* dialog = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget())) {
                dialog->AccountCombo()->setEditText(QStringLiteral("bench_a"));
                dialog->PasswordControl()->Edit()->setText(QStringLiteral("secret"));
                enter.start();
                QTest::keyClick(dialog->PasswordControl()->Edit(), Qt::Key_Return);
            }
        });
        window.OnCommand(mainlayout::IDC_SIGN_IN);  // returns when the dialog has signed in
        QCoreApplication::processEvents();          // the signed-in view painted
        signInTimes.push_back(enter.nsecsElapsed() / 1e6);
        Settle(300);
        signIn = std::max(signIn, meter.LongestMs());
    }

    // Switch to the other account and back, a few times.
    std::vector<double> switchTimes;
    qint64 switchMs = 0;
    for (int round = 0; round < kRounds * 2; ++round) {
        const char* to = round % 2 == 0 ? "bench_b" : "bench_a";
        const auto& names = window.Session().savedNames();
        const auto at = std::find(names.begin(), names.end(), to) - names.begin();
        QSignalSpy switched(&window, &COrvixDlg::SwitchFinished);
        meter.Reset();
        QElapsedTimer click;
        click.start();
        window.OnCommand(100 + static_cast<int>(at));
        if (switched.isEmpty()) {
            switched.wait(30000);
        }
        QCoreApplication::processEvents();  // the new profile painted
        switchTimes.push_back(click.nsecsElapsed() / 1e6);
        Settle(300);
        switchMs = std::max(switchMs, meter.LongestMs());
    }
    const auto& names = window.Session().savedNames();
    const std::size_t lastAt = std::find(names.begin(), names.end(), "bench_a") - names.begin();
    const std::optional<session::SavedAccount> saved = window.Session().AccountAt(lastAt);
    const double portalSignIn = DirectMs([] {
        std::string answer;
        CCommonUtils::Login("bench_a", "secret", "", answer);
    });
    const double portalSwitch = DirectMs([&saved] {
        if (saved) {
            session::SwitchAccountWork(*saved, {});
        }
    });
    const double signInMs = Median(signInTimes);
    const double switchTookMs = Median(switchTimes);

    meter.Reset();
    window.OnTimer(kServerListTimerId);
    Settle(500);
    const qint64 refresh = meter.LongestMs();

    // Hostile notice feeds: the longest block from the hourly poll to its toast on screen,
    // against a feed of one notice (-1: no toast came).
    const auto noticePoll = [&](const std::string& feed) -> qint64 {
        if (NoticeToast* open = ShownToast()) {
            open->close();
        }
        portal.SetRawAnswer("stat.remind", feed);
        Settle(200);
        meter.Reset();
        window.OnTimer(kNoticeTimerId);
        if (!QTest::qWaitFor([] { return ShownToast() != nullptr; }, 60000)) {
            return -1;
        }
        Settle(300);
        return meter.LongestMs();
    };
    std::string lines;
    while (lines.size() < (1u << 20)) {
        lines += "新服今晚八点开启\\n";
    }
    const std::string manyNotices = NoticeFeed(200000, "新服开启", "今晚八点");
    char manyName[64];
    std::snprintf(manyName, sizeof manyName, "200 000 notices (%.1f MB)", manyNotices.size() / 1e6);
    const std::pair<std::string, qint64> polls[] = {
        {"one notice", noticePoll(NoticeFeed(1, "新服开启", "今晚八点"))},
        {manyName, noticePoll(manyNotices)},
        {"a 1 MB title", noticePoll(NoticeFeed(1, std::string(1u << 20, 'T'), "x"))},
        {"a 1 MB body of short lines", noticePoll(NoticeFeed(1, "t", lines))},
    };
    std::printf("notice poll to toast, longest event-loop block (goal < 50 ms each):\n");
    for (const auto& [name, blockMs] : polls) {
        std::printf("  %-28s %4lld ms  (x%.1f of one notice)\n", name.c_str(),
                    static_cast<long long>(blockMs),
                    static_cast<double>(blockMs) / std::max<qint64>(polls[0].second, 1));
    }

    std::printf(
        "longest event-loop block (goal < 50 ms each): start %lld ms, sign-in %lld ms, switch "
        "%lld ms, server-list refresh %lld ms (building the window itself: %lld ms)\n",
        static_cast<long long>(start), static_cast<long long>(signIn),
        static_cast<long long>(switchMs), static_cast<long long>(refresh),
        static_cast<long long>(built));
    std::printf(
        "typed sign-in, Enter to signed-in view: %.1f ms (portal's answer %.1f ms, launcher %.1f "
        "ms)\naccount switch, menu click to new profile: %.1f ms (portal's answer %.1f ms, "
        "launcher %.1f ms)\n(medians of %d and %d rounds; launcher goal < 50 ms)\n",
        signInMs, portalSignIn, signInMs - portalSignIn, switchTookMs, portalSwitch,
        switchTookMs - portalSwitch, kRounds, kRounds * 2);
    return window.IsSignedIn() && window.currentUserName() == "bench_a" ? 0 : 1;
}
