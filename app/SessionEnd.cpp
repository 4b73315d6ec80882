/*
 * Brings two kinds of end request, signals and the application's Quit event, to the single signal
 * EndRequested. A signal travels as one byte through a pipe: OnEndSignal writes it, the notifier
 * wakes ReadPipe in the event loop, and that calls Request. The constructor makes the pipe before
 * Watch can install the handlers, and the destructor takes things down in the opposite order.
 */
#include "app/SessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end for the handler; only async-signal-safe calls from there on.
volatile sig_atomic_t endPipe = -1;

void OnEndSignal(int signal) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const auto byte = static_cast<char>(signal);  // for the log
    [[maybe_unused]] const ssize_t written = write(endPipe, &byte, 1);
    errno = saved;
}

}  // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and ReadPipe's loop ends
    // once the pipe is empty.
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) == 0) {
        endPipe = pipe_[1];
        notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &SessionEnd::ReadPipe);
    }
    // The session manager's "die" reaches the application as a Quit event; Qt would end it only
    // if every window agreed to close, and the main window hides instead.
    QCoreApplication::instance()->installEventFilter(this);
}

SessionEnd::~SessionEnd() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    // Default handling returns before the pipe closes, so no later signal writes to a closed
    // descriptor.
    for (const int signal : kEndSignals) {
        sigaction(signal, &action, nullptr);
    }
    endPipe = -1;
    notifier_.reset();
    for (const int fd : pipe_) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void SessionEnd::Watch() {
    if (pipe_[1] < 0) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = &OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals) {
        sigaction(signal, &action, nullptr);
    }
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        platform::LogInfo("program", "the session manager asks the launcher to end");
        Request();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SessionEnd::ReadPipe() {
    char bytes[16];
    ssize_t count = 0;
    // Signals that arrived together share one read and one log line, named after the last byte;
    // one Request follows for them all.
    while ((count = read(pipe_[0], bytes, sizeof bytes)) > 0) {
        const char* name = sigabbrev_np(bytes[count - 1]);
        platform::LogInfo("program", std::string("SIG") + (name != nullptr ? name : "?") +
                                         " asks the launcher to end");
    }
    Request();
}

void SessionEnd::Request() {
    // Set before the emit, so a slot that asks Requested() already gets true.
    requested_ = true;
    emit EndRequested();
}
