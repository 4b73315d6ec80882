// Days in the tray, compressed: the launcher signed in against the reference portal runs cycles of
// a page load (the page calls the bridge), a modeless and a modal page popup, a Flash popup every
// tenth cycle, an account switch and a sign-out with a sign-in every fiftieth and a portal outage
// with its recovery now and then; beside it, in a second process, a bare QWebEngineView loads the
// same page as often. Both print resident memory, open files and threads of their own process and
// of their engine processes every few cycles; the end compares the growth per 1000 cycles, tells
// whether the counts came back after each switch, popup and outage, and measures the CPU time of
// a minute of idling, visible and hidden to the notification area.
//   orvix_bench_soak [--cycles N] [--every K] [--outage-every M] [--idle-seconds S]
//                    [--flash-every F] [--switch-every W]
// Setting one kind of event's frequency to 0 leaves it out, so that one kind can be run alone.
#include <unistd.h>

#include <json/json.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "api/CommonUtils.h"
#include "bench/ProcessFigures.h"
#include "bench/SoakBare.h"
#include "config/ConfigFile.h"
#include "platform/Shell.h"
#include "tests/support/TestAuthority.h"
#include "tests/web/TinySwf.h"
#include "ui/account/CDlgLogin.h"
#include "ui/account/CPasswordControl.h"
#include "ui/main/COrvixDlg.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CPictureEx.h"
#include "ui/skin/CSkinEdit.h"
#include "ui/web/CDlgConfirm.h"
#include "ui/web/CDlgFlash.h"
#include "ui/web/CExplorer.h"
#include "ui/web/CImpIDispatch.h"
#include "ui/web/PagePopups.h"
#include "ui/web/WebSchemes.h"

namespace {

// The longest wait, in milliseconds, for one thing the launcher or its page should do.
constexpr int kWaitMs = 60000;
constexpr int kSignOutCommand = 60;
// The command of a saved account is this number plus its index in the saved names, so index 1 is
// command 101.
constexpr int kFirstAccountCommand = 100;

// Runs the event loop for the given time instead of sleeping, so that widgets, pages and timers go
// on working while the caller waits.
void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The reference portal on a fixed loopback port, so that it can be stopped and started again
// where the launcher expects it.
class Portal {
public:
    // Listening on port 0 lets the system choose a free port. The probe closes when the
    // constructor ends, which frees the port for the portal, and port_ keeps the number for every
    // later start.
    explicit Portal(const QString& folder) : folder_(folder) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
    }
    ~Portal() { Stop(); }
    // Serves the first start as well as the one after an outage: port, database and folder stay
    // the same, so the launcher finds the same portal again. False means the port did not answer
    // within 20 seconds.
    bool Start() {
        process_.setProgram(QStringLiteral(ORVIX_PORTAL_EXE));
        const testsupport::TestAuthority& tls = testsupport::TestCertificates();
        process_.setArguments({"--port", QString::number(port_), "--db", folder_ + "/portal.db",
                               "--files", folder_, "--pbkdf2-iterations", "1000", "--tls-cert",
                               QString::fromStdString(tls.portalCert.string()), "--tls-key",
                               QString::fromStdString(tls.portalKey.string())});
        // Output that nobody reads would pile up in QProcess's buffer, inside the process whose
        // memory is being measured.
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start();
        // Ready once its port answers.
        return QTest::qWaitFor(
            [this] {
                // Each attempt takes a new socket and waits 200 ms at most; the connection is
                // dropped as soon as it has proved that the port answers.
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, port_);
                return socket.waitForConnected(200);
            },
            20000);
    }
    // Asks the portal to end and waits up to ten seconds for it. Without a running process it does
    // nothing, so the destructor may call it after an outage has already stopped the portal.
    void Stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            process_.waitForFinished(10000);
        }
    }
    std::string Origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    QString folder_;
    quint16 port_ = 0;
    QProcess process_;
};

// Creates an account on the portal and returns the session id out of its JSON answer. An object
// without these members gives an empty string, because jsoncpp yields null for a missing member.
std::string Register(const std::string& name) {
    std::string answer;
    CCommonUtils::Register(name, "secret", answer);
    Json::Value root;
    Json::Reader().parse(answer, root);
    return root["res"]["ssid"].asString();
}

// Whether open files, threads and engine processes came back to where they were before an
// event, by kind of event: how often not (after a few seconds' grace) and by how much at most.
class Levels {
public:
    // The launcher and its engine processes are added together for files and threads, so a handle
    // moving from one to the other does not count as growth.
    struct Count {
        int files = 0;
        int threads = 0;
        int processes = 0;
    };
    static Count Now() {
        const ProcessFigures f = MeasureProcess();
        return {f.ownFiles + f.engineFiles, f.ownThreads + f.engineThreads, f.engineProcesses};
    }
    // Compares the counts after an event with those taken before it. Only a rise matters: falling
    // below the old level counts as back. tookMs was measured before this call, so the grace
    // period below does not enter the mean time.
    void Check(const std::string& kind, const Count& before, qint64 tookMs) {
        Tally& tally = tallies_[kind];
        ++tally.events;
        tally.ms += tookMs;
        Count now = Now();
        auto back = [&] {
            return now.files <= before.files && now.threads <= before.threads &&
                   now.processes <= before.processes;
        };
        // Up to 25 tries of 200 ms give processes and sockets about five seconds to go away; the
        // loop ends early once all three counts are back.
        for (int tries = 0; tries < 25 && !back(); ++tries) {
            Settle(200);
            now = Now();
        }
        if (!back()) {
            ++tally.notBack;
            // Each maximum is kept on its own, so the three printed figures may stem from
            // different events. With 200 files before and 203 now, files becomes at least 3; a
            // count that fell gives a negative difference and leaves its maximum alone.
            tally.files = std::max(tally.files, now.files - before.files);
            tally.threads = std::max(tally.threads, now.threads - before.threads);
            tally.processes = std::max(tally.processes, now.processes - before.processes);
        }
    }
    void Print() const {
        std::printf("\n%-22s %7s %8s %9s %22s\n", "back to level after", "events", "mean ms",
                    "not back", "most over: files threads processes");
        for (const auto& [kind, t] : tallies_) {
            std::printf("%-22s %7d %8lld %9d %14d %7d %9d\n", kind.c_str(), t.events,
                        t.ms / std::max(1, t.events), t.notBack, t.files, t.threads, t.processes);
        }
    }

private:
    struct Tally {
        int events = 0;
        qint64 ms = 0;
        int notBack = 0;
        int files = 0;
        int threads = 0;
        int processes = 0;
    };
    // The first Check of a kind creates its entry with zeros.
    std::map<std::string, Tally> tallies_;
};

// Counts timer events by receiver while it lives: what ticks while nobody looks.
class TimerCount : public QObject {
public:
    // A filter on the application object sees the events of all objects in the main thread,
    // without touching the receivers. Objects living in other threads stay out of its sight.
    TimerCount() { qApp->installEventFilter(this); }
    ~TimerCount() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            // The key joins class, object name and the parent's class: a QTimer named "blink"
            // under a QWidget counts as "QTimer/blink in QWidget". Unnamed receivers of the same
            // class under the same class of parent share one entry.
            QString name = QString::fromLatin1(watched->metaObject()->className());
            if (!watched->objectName().isEmpty()) {
                name += '/' + watched->objectName();
            }
            if (watched->parent() != nullptr) {
                name += QStringLiteral(" in ") +
                        QString::fromLatin1(watched->parent()->metaObject()->className());
            }
            ++counts_[name.toStdString()];
        }
        // The event must go on to its receiver; returning true would stop the very timers being
        // counted.
        return false;
    }
    void Print(int seconds) const {
        // The count stands first in the pair so that sorting goes by it, and the reverse iterators
        // put the busiest receiver on top. Ten events in 20 seconds print as 30.0 a minute.
        std::vector<std::pair<int, std::string>> sorted;
        for (const auto& [name, count] : counts_) {
            sorted.emplace_back(count, name);
        }
        std::sort(sorted.rbegin(), sorted.rend());
        for (const auto& [count, name] : sorted) {
            std::printf("    %6.1f a minute  %s\n", count * 60.0 / seconds, name.c_str());
        }
    }

private:
    std::map<std::string, int> counts_;
};

class LauncherSoak {
public:
    LauncherSoak(COrvixDlg& window, Portal& portal, const SoakOptions& options)
        : window_(window), portal_(portal), options_(options) {}

    // Stops at the first cycle that fails, since later figures would no longer describe the same
    // work. The first cycle is sampled too: 300 cycles with a sample every 50 give seven samples,
    // at 1, 50, 100 and so on to 300.
    int Run() {
        for (int cycle = 1; cycle <= options_.cycles; ++cycle) {
            if (!Cycle(cycle)) {
                std::fprintf(stderr, "cycle %d did not finish\n", cycle);
                return 1;
            }
            if (cycle % options_.every == 0 || cycle == 1) {
                const ProcessFigures f = MeasureProcess();
                samples_.push_back({cycle, f});
                std::printf("%s\n", SampleLine(cycle, f).c_str());
                std::fflush(stdout);
            }
        }
        return 0;
    }
    const std::vector<Sample>& Samples() const { return samples_; }
    const Levels& EventLevels() const { return levels_; }

private:
    // The cast is unchecked: the control under this id has to be a CExplorer.
    CExplorer& Page() const {
        return *static_cast<CExplorer*>(window_.Control(mainlayout::IDC_MAIN_PAGE));
    }
    QString PopupAddress() const {
        return QString::fromStdString(portal_.Origin()) + QStringLiteral("/pages/popup");
    }
    // Returns before the script has run, so callers wait for the script's effect and not for this
    // call.
    void Script(const QString& text) { Page().page()->runJavaScript(text); }

    bool LoadPage() {
        // The spy must exist before Navigate, or an early signal would be missed. The wait proves
        // only that loading ended; the signal's first argument tells whether it succeeded.
        QSignalSpy complete(&Page(), &CExplorer::DocumentComplete);
        Page().Navigate(
            QString::fromStdString(CCommonUtils::GetGameServerURL(window_.Session().token())));
        return QTest::qWaitFor([&] { return !complete.isEmpty(); }, kWaitMs) &&
               complete.last().first().toBool();
    }

    // The page's own call opens the popup; it is closed once its page has loaded. A modal popup
    // runs its own loop inside the call, so a timer watches for that moment.
    bool Popup(bool modeless) {
        // The dialog object is at hand before the page asks for the popup, so the spy on its
        // browser is in place before the popup's page starts to load.
        CDlgConfirm* popup = window_.Popups().PagePopup();
        QSignalSpy loaded(popup->Browser(), &CExplorer::DocumentComplete);
        bool shown = false;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (popup->HasWindow() && !loaded.isEmpty()) {
                shown = true;
                // Stopped before closing, so that a further tick cannot close the popup a second
                // time.
                closer.stop();
                if (modeless) {
                    Script(QStringLiteral("window.external.tovix_close()"));
                } else {
                    // Here the page is still inside its own call that opened the popup, so the
                    // window closes it directly instead of asking the page by script.
                    window_.ClosePagePopup();
                }
            }
        });
        closer.start();
        Script(QStringLiteral("window.external.tovix_alertBox('%1', '', 474, 296, %2)")
                   .arg(PopupAddress())
                   .arg(modeless ? 1 : 0));
        // Both conditions are needed: before the popup opens it has no window either, and without
        // shown the wait would end at once.
        if (!QTest::qWaitFor([&] { return shown && !popup->HasWindow(); }, kWaitMs)) {
            std::fprintf(stderr, "popup: shown %d, loaded %d\n", popup->HasWindow() ? 1 : 0,
                         static_cast<int>(loaded.size()));
            return false;
        }
        return true;
    }

    bool Flash() {
        QPointer<CDlgFlash> dialog;
        bool opened = false;
        // The context object of the connection below. It dies with this call and takes the
        // connection along, so a later Flash popup never runs a lambda that refers to locals long
        // gone.
        QObject scope;
        QObject::connect(&window_.Popups(), &PagePopups::FlashOpening, &scope,
                         [&](CDlgFlash* flash) {
                             dialog = flash;
                             opened = true;
                             // The movie closes it; a player that never starts must not stop the
                             // run.
                             QTimer::singleShot(kWaitMs, flash, &QDialog::reject);
                         });
        Script(QStringLiteral("window.external.tovix_playFlash('%1/downloads/close.swf', '', "
                              "'300', '200', '0')")
                   .arg(QString::fromStdString(portal_.Origin())));
        // The dialog may be deleted or merely hidden when it closes; the QPointer turns null in
        // the first case, so either counts as closed. The extra five seconds let the timer's
        // reject, due after kWaitMs, come before this wait gives up.
        return QTest::qWaitFor([&] { return opened; }, kWaitMs) &&
               QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); },
                               kWaitMs + 5000);
    }

    // Goes back and forth between the two accounts, both of which must be among the saved names,
    // as the index found there makes up the command. If bench_b stands at index 1, switching to it
    // sends command 101. The name is checked at the end because the signal alone does not tell
    // which account is now signed in.
    bool Switch() {
        const auto& names = window_.Session().savedNames();
        const std::string to = window_.currentUserName() == "bench_a" ? "bench_b" : "bench_a";
        const auto at = std::find(names.begin(), names.end(), to) - names.begin();
        QSignalSpy switched(&window_, &COrvixDlg::SwitchFinished);
        window_.OnCommand(kFirstAccountCommand + static_cast<int>(at));
        return QTest::qWaitFor([&] { return !switched.isEmpty(); }, kWaitMs) &&
               window_.currentUserName() == to;
    }

    bool SignOutAndIn() {
        // Read while still signed in and copied into the timer's lambda, which runs after the
        // sign-out.
        const QString name = QString::fromStdString(window_.currentUserName());
        window_.OnCommand(kSignOutCommand);
        Settle(200);
        // Set before the sign-in command, because that command blocks in the dialog's own loop.
        // The timer fires inside that loop, fills in the name and the password used by Register,
        // and presses Return.
        QTimer::singleShot(300, [name] {
            if (auto* dialog = qobject_cast<CDlgLogin*>(QApplication::activeModalWidget())) {
                dialog->AccountCombo()->setEditText(name);
                dialog->PasswordControl()->Edit()->setText(QStringLiteral("secret"));
                QTest::keyClick(dialog->PasswordControl()->Edit(), Qt::Key_Return);
            }
        });
        window_.OnCommand(mainlayout::IDC_SIGN_IN);  // returns when the dialog has ended
        return window_.IsSignedIn();
    }

    // The portal goes away: the page fails and the offline page shows; it comes back and the
    // player's retry brings the page back.
    bool Outage() {
        QSignalSpy unreachable(&window_, &COrvixDlg::PortalUnreachable);
        portal_.Stop();
        Page().Refresh();
        if (!QTest::qWaitFor([&] { return !unreachable.isEmpty(); }, kWaitMs)) {
            return false;
        }
        Settle(1000);
        // Start returns only once the port answers, so the retry below meets a portal that is
        // ready.
        if (!portal_.Start()) {
            return false;
        }
        auto* offline = window_.findChild<QWidget*>(QStringLiteral("offline"));
        if (offline == nullptr) {
            return false;
        }
        // Called by name through the meta-object, so the widget's own class need not be known
        // here.
        QMetaObject::invokeMethod(offline, "RetryRequested");
        return QTest::qWaitFor([&] { return offline->isHidden(); }, kWaitMs) &&
               Page().HasDocument();
    }

    // Wraps one event: takes the levels before it, times it and hands both to Levels. A step that
    // fails is reported but not tallied, so the table holds completed events only.
    template <typename Step>
    bool Checked(const std::string& kind, Step step) {
        const Levels::Count before = Levels::Now();
        QElapsedTimer clock;
        clock.start();
        if (!step()) {
            std::fprintf(stderr, "%s failed\n", kind.c_str());
            return false;
        }
        levels_.Check(kind, before, clock.elapsed());
        return true;
    }

    // One round of events, each run only if those before it succeeded. The page is loaded first
    // because the popups are opened by its scripts. A frequency of 0 is tested before the modulo,
    // which would otherwise divide by zero.
    bool Cycle(int cycle) {
        if (!Checked("page load", [&] { return LoadPage(); })) {
            return false;
        }
        bool ok = Checked("modeless popup", [&] { return Popup(true); }) &&
                  Checked("modal popup", [&] { return Popup(false); });
        if (ok && options_.flashEvery > 0 && cycle % options_.flashEvery == 0) {
            ok = Checked("Flash popup", [&] { return Flash(); });
        }
        if (ok && options_.switchEvery > 0 && cycle % options_.switchEvery == 0) {
            ok = Checked("account switch", [&] { return Switch(); }) &&
                 Checked("sign-out and sign-in", [&] { return SignOutAndIn(); });
        }
        // The outage falls a quarter into its interval, away from the account switches: every 100
        // gives cycles 25, 125 and 225, while switches every 50 come at 50, 100 and 150. Below 4
        // the quarter is 0, so the outage comes at each multiple of the interval.
        if (ok && options_.outageEvery > 0 &&
            cycle % options_.outageEvery == options_.outageEvery / 4) {
            ok = Checked("portal outage", [&] { return Outage(); });
        }
        return ok;
    }

    // Window and portal are only referred to and must outlive this object; the options are a copy.
    COrvixDlg& window_;
    Portal& portal_;
    SoakOptions options_;
    std::vector<Sample> samples_;
    Levels levels_;
};

// CPU seconds a minute of the program and of its engine processes over `seconds` of idling.
struct Idle {
    double own = 0;
    double engine = 0;
};
// Takes every reading once before and once after the wait and reports the differences, scaled to a
// minute. The pictures found at the start must live until the end, as their pointers are used
// again after the wait.
Idle MeasureIdle(const QWidget& window, int seconds, const char* what) {
    // Animated pictures play on threads of their own, out of the timer count's sight.
    std::map<const CPictureEx*, int> frames;
    for (const CPictureEx* picture : window.findChildren<CPictureEx*>()) {
        frames[picture] = picture->FramesShown();
    }
    const ProcessFigures before = MeasureProcess();
    const auto threadsBefore = ThreadCpuSeconds();
    // Created just before the wait so that it counts little else; it goes on filtering until the
    // function returns.
    TimerCount timers;
    Settle(seconds * 1000);
    const ProcessFigures after = MeasureProcess();
    std::printf("\ntimer events while idle, %s:\n", what);
    timers.Print(seconds);
    std::printf("threads of the launcher's process that ran while idle, %s:\n", what);
    for (const auto& [name, used] : ThreadCpuSince(threadsBefore)) {
        std::printf("    %6.3f CPU s a minute  %s\n", used * 60 / seconds, name.c_str());
    }
    for (const auto& [picture, shown] : frames) {
        if (picture->FramesShown() != shown) {
            std::printf("    %6.1f a minute  frames of the animated picture %s\n",
                        (picture->FramesShown() - shown) * 60.0 / seconds,
                        qPrintable(picture->objectName()));
        }
    }
    // Half a CPU second over 30 seconds of idling becomes 0.5 * 60 / 30 = 1.0 a minute, which
    // makes runs with different idle times comparable.
    return {(after.ownCpuSeconds - before.ownCpuSeconds) * 60 / seconds,
            (after.engineCpuSeconds - before.engineCpuSeconds) * 60 / seconds};
}

std::string MachineLoad() {
    QFile load(QStringLiteral("/proc/loadavg"));
    return load.open(QIODevice::ReadOnly) ? load.readLine().trimmed().toStdString() : "?";
}

double OwnMiB(const ProcessFigures& f) {
    return f.ownKiB / 1024.0;
}
double EngineMiB(const ProcessFigures& f) {
    return f.engineKiB / 1024.0;
}

void PrintSamples(const char* title, const std::vector<Sample>& samples) {
    std::printf("\n%s\n%7s %9s %6s %8s | %6s %10s %7s %8s\n", title, "cycle", "own MiB", "files",
                "threads", "procs", "engine MiB", "files", "threads");
    for (const Sample& s : samples) {
        const ProcessFigures& f = s.figures;
        std::printf("%7d %9.1f %6d %8d | %6d %10.1f %7d %8d\n", s.cycle, OwnMiB(f), f.ownFiles,
                    f.ownThreads, f.engineProcesses, EngineMiB(f), f.engineFiles, f.engineThreads);
    }
}

// Reads name and value in pairs and refuses an unknown name or a value out of range. Frequencies
// of events may be 0, but not the sampling interval, which is used as a divisor unguarded. --bare
// is what the program passes to its own second process, with the session id as value.
bool ParseOptions(int argc, char** argv, SoakOptions& options, QString& bareSsid) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (name == "--bare") {
            bareSsid = QString::fromLocal8Bit(argv[i + 1]);
        } else if (name == "--cycles" && value > 0) {
            options.cycles = value;
        } else if (name == "--every" && value > 0) {
            options.every = value;
        } else if (name == "--outage-every" && value >= 0) {
            options.outageEvery = value;
        } else if (name == "--flash-every" && value >= 0) {
            options.flashEvery = value;
        } else if (name == "--switch-every" && value >= 0) {
            options.switchEvery = value;
        } else if (name == "--idle-seconds" && value > 0) {
            options.idleSeconds = value;
        } else {
            return false;
        }
    }
    // The program's name plus whole pairs is an odd count. A lone "--cycles" makes argc 2: the
    // loop never looks at it, and this test refuses it.
    return argc % 2 == 1;
}

// The inverse of ParseOptions, for the second process; a new option has to be added to both, or
// the two windows would run under different settings.
QStringList OptionArguments(const SoakOptions& options) {
    return {"--cycles",       QString::number(options.cycles),
            "--every",        QString::number(options.every),
            "--outage-every", QString::number(options.outageEvery),
            "--idle-seconds", QString::number(options.idleSeconds),
            "--flash-every",  QString::number(options.flashEvery),
            "--switch-every", QString::number(options.switchEvery)};
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    QString bareSsid;
    if (!ParseOptions(argc, argv, options, bareSsid)) {
        std::fprintf(stderr,
                     "usage: %s [--cycles N] [--every K] [--outage-every M] [--idle-seconds S] "
                     "[--flash-every F] [--switch-every W]\n",
                     argv[0]);
        return 2;
    }
    // The platform plugin is chosen when the application object is built, so this has to come
    // first. A platform set by the caller is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Chromium refuses to start as root with its sandbox on.
    if (getuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    testsupport::TrustTestAuthority();  // the portal's https, in both windows' engines
    // The second process branches off here, before any portal or launcher is made. It inherits the
    // environment of the first, and with it the portal's address set further down.
    if (!bareSsid.isEmpty()) {
        QApplication application(argc, argv);
        return RunBareWindow(bareSsid, options);
    }
    RegisterWebSchemes();  // as the launcher does, before the application object
    QApplication application(argc, argv);
    // Declared before the portal, so it is removed only after the portal has stopped using it.
    QTemporaryDir folder;
    {
        // The inner block closes the file, and so writes it out in full, before the portal can
        // serve it.
        QFile movie(folder.filePath(QStringLiteral("close.swf")));
        if (!movie.open(QIODevice::WriteOnly)) {
            return 1;
        }
        movie.write(FsCommandMovie("close", "bye"));
    }
    Portal portal(folder.path());
    if (!portal.Start()) {
        std::fputs("the reference portal did not start\n", stderr);
        return 1;
    }
    // The portal's address has to be known before the first Register, and the configuration home
    // and current directory are moved into the temporary folder before any setting is written.
    setenv("ORVIX_API_BASE", (portal.Origin() + "/api/").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder.path() + "/config").toLocal8Bit().constData(), 1);
    std::filesystem::current_path(folder.path().toStdString());
    // An opener that does nothing, so that no outside browser starts and adds to the load.
    platform::SetUrlOpener([](const std::string&) {});

    const std::string first = Register("bench_a");
    const std::string second = Register("bench_b");
    // The bare window gets an account of its own, apart from the two that the launcher switches
    // between and signs out.
    const std::string bare = Register("bench_bare");
    // A remembered user with a token and automatic sign-in lets the window sign in by itself at
    // start-up. Both accounts are saved so that Switch finds them.
    app::WriteConfigString(app::kUserInfoSection, app::kCurrentUserKey, "bench_a");
    app::WriteConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey, first);
    app::WriteConfigFlag(app::kUserInfoSection, app::kAutoLoginKey, true);
    app::AppendSavedAccount("bench_a", first);
    app::AppendSavedAccount("bench_b", second);

    // A virtual display has no notification area: one is started where it can be.
    QProcess trayArea;
    if (!QSystemTrayIcon::isSystemTrayAvailable() &&
        !QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty()) {
        trayArea.start(QStringLiteral("trayer"), {});
        if (!QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5000)) {
            std::fputs("no notification area: the window is hidden without one\n", stderr);
        }
    }

    CImpIDispatch dispatch;
    COrvixDlg window(&dispatch);
    dispatch.SetActions(&window);  // as the application does
    QSignalSpy started(&window, &COrvixDlg::StartupSignInFinished);
    window.show();
    // The signal tells only that the attempt has ended, hence the second test.
    if (!QTest::qWaitFor([&] { return !started.isEmpty(); }, kWaitMs) || !window.IsSignedIn()) {
        std::fputs("the start-up sign-in did not succeed\n", stderr);
        return 1;
    }
    Settle(1000);

    // The bare window runs at the same time, under the same load of the machine.
    QProcess bareWindow;
    // Errors go straight to the console, while standard output stays with QProcess to be parsed
    // after the run.
    bareWindow.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bareWindow.start(
        QCoreApplication::applicationFilePath(),
        QStringList{"--bare", QString::fromStdString(bare)} + OptionArguments(options));

    std::printf(
        "soak: %d cycles, a sample every %d; an outage every %d, a Flash popup every %d, a switch "
        "every %d; machine load %s\n",
        options.cycles, options.every, options.outageEvery, options.flashEvery, options.switchEvery,
        MachineLoad().c_str());
    std::fflush(stdout);
    LauncherSoak soak(window, portal, options);
    if (soak.Run() != 0) {
        return 1;
    }

    Settle(5000);
    const Idle visible = MeasureIdle(window, options.idleSeconds, "visible");
    window.close();  // to the notification area
    Settle(2000);
    // Remembered for the label of the row. Where closing leaves the window visible, it is hidden
    // by hand so that the hidden state is measured all the same.
    const bool hidden = !window.isVisible();
    if (!hidden) {
        window.hide();  // as closing does where there is a notification area
    }
    const Idle tray = MeasureIdle(window, options.idleSeconds, "hidden");

    // No time limit: both processes run the same cycles, but nothing keeps them in step, so either
    // may finish first.
    bareWindow.waitForFinished(-1);
    std::vector<Sample> bareSamples;
    Idle bareIdle;
    QByteArray bareThreads;  // CPU seconds over the idle time, by thread name
    for (const QByteArray& line : bareWindow.readAllStandardOutput().split('\n')) {
        Sample sample{};
        if (ParseSampleLine(line.toStdString(), sample.cycle, sample.figures)) {
            bareSamples.push_back(sample);
        } else if (std::sscanf(line.constData(), "idle %lf %lf", &bareIdle.own, &bareIdle.engine) ==
                   2) {
            // The second process prints plain seconds over its idle time, so they are scaled here
            // as MeasureIdle does: 0.2 over 30 seconds becomes 0.4. The thread lines are left
            // unscaled, which is why their heading names the idle time.
            bareIdle.own *= 60.0 / options.idleSeconds;
            bareIdle.engine *= 60.0 / options.idleSeconds;
        } else if (line.startsWith("thread ")) {
            bareThreads += "    " + line.mid(7) + '\n';
        }
    }

    PrintSamples("Orvix", soak.Samples());
    PrintSamples("bare QWebEngineView", bareSamples);
    const int from = options.every;  // the first cycle fills caches that then stay
    const double launcherOwn = GrowthPer1000(soak.Samples(), from, OwnMiB);
    const double bareOwn = GrowthPer1000(bareSamples, from, OwnMiB);
    std::printf("\ngrowth per 1000 cycles (from cycle %d on)  %10s %10s\n", from, "own MiB",
                "engine MiB");
    std::printf("%-40s %10.2f %10.2f\n", "Orvix", launcherOwn,
                GrowthPer1000(soak.Samples(), from, EngineMiB));
    std::printf("%-40s %10.2f %10.2f\n", "bare QWebEngineView", bareOwn,
                GrowthPer1000(bareSamples, from, EngineMiB));
    std::printf("%-40s %10.2f   (goal: at most 2)\n", "Orvix - bare", launcherOwn - bareOwn);
    soak.EventLevels().Print();

    std::printf("\nidle CPU seconds a minute        %8s %8s %8s\n", "own", "engine", "together");
    auto row = [](const char* what, const Idle& idle) {
        std::printf("%-32s %8.3f %8.3f %8.3f\n", what, idle.own, idle.engine,
                    idle.own + idle.engine);
    };
    row("Orvix signed in, visible", visible);
    row(hidden ? "Orvix signed in, in the tray" : "Orvix signed in, hidden (no tray)", tray);
    row("bare QWebEngineView, visible", bareIdle);
    std::printf("threads of the bare window's process that ran while idle (CPU s in %d s):\n%s",
                options.idleSeconds, bareThreads.constData());
    std::printf("tray - bare: %.3f (goal: at most 0.05)\nmachine load at the end: %s\n",
                tray.own + tray.engine - bareIdle.own - bareIdle.engine, MachineLoad().c_str());
    // The dispatch object was declared before the window and outlives it, so it must let go of the
    // window first.
    dispatch.SetActions(nullptr);
    trayArea.kill();
    trayArea.waitForFinished();
    return 0;
}
