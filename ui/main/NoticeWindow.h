#pragma once

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QString>

class NoticeToast;

// The main window's one notice toast for its whole life: at most one window at a time, created
// for a notice and gone when the player closes it.
class NoticeWindow {
public:
    NoticeWindow() = default;
    ~NoticeWindow();
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    void SetSkin(const QImage& skin);
    bool HasSkin() const { return !skin_.isNull(); }
    // False while a toast is still open: the caller's notice is dropped.
    bool Create(const QString& title);
    // Only while the toast exists.
    bool SetTexts(const QString& title, const QString& body, const QString& link);
    // Puts the toast's bottom-right corner on the work area's and shows it without focus.
    void Show();

    // The toast while it exists; null otherwise.
    NoticeToast* Toast() const;

private:
    QImage skin_;
    QIcon programIcon_;
    QPointer<NoticeToast> toast_;
};
