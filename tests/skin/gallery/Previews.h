#pragma once

#include <QWidget>

// Static previews of skin pictures that other windows assemble: the on-screen keyboard from its
// strips and the notice window from its nine-part frame.
class KeyboardPreview : public QWidget {
public:
    explicit KeyboardPreview(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class NoticePreview : public QWidget {
public:
    explicit NoticePreview(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Swallows a widget's timer events, so a hover that a timer would end stays on the picture.
void FreezeTimers(QWidget* widget);
