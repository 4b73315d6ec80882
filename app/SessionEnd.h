#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// The session's end. SIGTERM (what a logout sends), SIGHUP, SIGINT and the session manager's quit
// request each become one EndRequested on the window's thread, so that they end the launcher the
// way the notification area's "关闭" does, instead of killing it with unsaved work. The signal
// handler only writes a byte to a pipe that a socket notifier watches.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Installs the signal handlers. The web engine puts the default ones back while it starts, so
    // this is called once the engine runs.
    void Watch();
    // An end was asked for (also before the window's event loop ran).
    bool Requested() const { return requested_; }

signals:
    void EndRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Request();
    void ReadPipe();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    bool requested_ = false;
};
