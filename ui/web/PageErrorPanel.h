#pragma once

#include <QUrl>
#include <QWidget>

#include "session/PopupRules.h"

class CExplorer;
class QLabel;
class QPushButton;

// The launcher's own page over a popup's browser while its address fails, in the launcher's
// look: what failed, the address's host, and a button that tries the address again. It follows
// the browser's place and goes once a page has loaded.
class PageErrorPanel : public QWidget {
    Q_OBJECT
public:
    explicit PageErrorPanel(CExplorer* browser);

    QString Title() const;
    QString Detail() const;
    // Loads the failed address again (the button does the same).
    void Retry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnPageFailed(const QUrl& url, session::PageFailure failure, int httpStatus);

    CExplorer* browser_;
    QLabel* title_;
    QLabel* detail_;
    QPushButton* retry_;
    QUrl failed_;
};
