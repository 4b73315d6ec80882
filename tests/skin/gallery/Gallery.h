#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class CPictureEx;

// One window with every skin widget in its states over the generated skin pictures.
class Gallery : public QWidget {
    Q_OBJECT

public:
    explicit Gallery(QWidget* parent = nullptr);

    // Puts the widgets in the states they are shown in; needs the window on screen.
    void ShowStates();

private:
    void AddLoginMock(QPoint at);
    void AddHeaders(QPoint at);
    void AddButtonRow(QPoint at);
    void AddLabelRow(QPoint at);
    void AddComboRow(QPoint at);
    void AddPictureRow(QPoint at);
    QWidget* Caption(const QString& text, QPoint at);

    QList<std::function<void()>> states_;
    QList<CPictureEx*> animations_;
};
