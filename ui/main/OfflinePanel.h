#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// What the main page area shows while the portal cannot be reached: the launcher's own page in
// the skin's look, with the time to the next attempt and a button to try at once.
class OfflinePanel : public QWidget {
    Q_OBJECT
public:
    explicit OfflinePanel(QWidget* parent);

    // Seconds until the launcher tries again on its own.
    void ShowWaiting(int seconds);
    void ShowTrying();

signals:
    void RetryRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* status_;
    QPushButton* retry_;
};
