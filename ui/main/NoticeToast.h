#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QWidget>

#include "session/NoticeRules.h"
#include "ui/base/WindowDrag.h"

// The notice toast itself: a frameless window drawn from the notice skin, with its close and
// link buttons, title line and body. Clicks open the link through the shell (or tell the one who
// showed it, Activated) and close it. It never takes the focus from the player's window, and it
// shows its texts as plain text.
// Assistive technology sees it as a notification named by its title, the body as description.
class NoticeToast : public QWidget {
    Q_OBJECT

public:
    NoticeToast(const QString& title, const QImage& skin, const QIcon& programIcon);

    void SetSkin(const QImage& skin);
    void SetTexts(const QString& title, const QString& body, const QString& link);

    // The texts as they are drawn (elided to their rectangles), for tests.
    QString CaptionLine() const;
    QString TitleLine() const;
    QStringList BodyLines() const;
    int HoverItem() const { return pointer_.hover(); }
    int PressedItem() const { return pointer_.pressed(); }

signals:
    // The player chose the notice (its title, body or link button); the toast closes after it.
    void Activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void PaintFrame(QPainter& painter) const;
    void PaintCaption(QPainter& painter) const;
    void PaintButtons(QPainter& painter) const;
    void PaintTexts(QPainter& painter) const;
    QRect CaptionRect() const;
    void SetHandCursor(bool hand);

    QImage skin_;
    QIcon programIcon_;
    QFont normalFont_;
    QFont boldFont_;
    QString title_;
    QString body_;
    QString link_;
    session::NoticePointer pointer_;
    bool handCursor_ = false;
    uibase::WindowDrag drag_;
};
