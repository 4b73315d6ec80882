#pragma once

#include <QDialog>
#include <QTimer>

class CShockwaveflash;

// The Flash popup: a borderless window without a taskbar button, centred over its parent, whose
// movie background (and pure white, where a compositor runs) is see-through. It closes itself after
// `seconds` seconds (never for 0 or less), when the movie sends the command "close" (exactly so),
// or on Escape.
class CDlgFlash : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTimerId = 5;

    explicit CDlgFlash(QWidget* parent);
    ~CDlgFlash() override;

    QString movie;
    QString query;
    int popupWidth = 840;
    int popupHeight = 670;
    int seconds = 5;
    // Pure white (255,255,255) of the movie is see-through as its stage is, where a compositor
    // makes see-through show the desktop; without one the window stays as it always looked.
    bool whiteSeeThrough;

    // Initialises the window from the values above and runs it modally.
    int DoModal();
    void OnTimer(int timerId);
    void OnFSCommand(const QString& command, const QString& args);

    CShockwaveflash* Player() const { return player_; }
    bool TimerRunning() const { return timer_.isActive(); }

signals:
    // Every command of the movie, also those that change nothing (tests watch them).
    void FSCommandReceived(const QString& command, const QString& args);

private:
    void OnInitDialog();

    CShockwaveflash* player_;
    QTimer timer_;
};
