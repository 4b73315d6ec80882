#pragma once

#include <QWidget>

#include "session/OfflineReason.h"

class QLabel;
class QPushButton;

// What the main page area shows while the portal cannot be reached: the launcher's own page in
// the skin's look, with the time to the next attempt and a button to try at once.
class OfflinePanel : public QWidget {
    Q_OBJECT
public:
    explicit OfflinePanel(QWidget* parent);

    // What the page says the trouble is; a network that needs a login shows no countdown.
    void ShowReason(session::OfflineReason reason);
    // Seconds until the launcher tries again on its own.
    void ShowWaiting(int seconds);
    void ShowTrying();

signals:
    void RetryRequested();
    void NetworkLoginRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* detail_;
    QLabel* status_;
    QPushButton* login_;
    QPushButton* retry_;
    bool countsDown_ = true;
};
