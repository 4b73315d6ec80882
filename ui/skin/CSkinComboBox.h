#pragma once

#include <QBasicTimer>
#include <QComboBox>
#include <QImage>

#include "ui/skin/ComboLogic.h"

class CSkinEdit;
class CSkinComboBoxList;

// A self-painting drop-down combo box with an edit field: a white field, a one-pixel frame and
// a drop button drawn from a five-cell picture.
class CSkinComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CSkinComboBox(QWidget* parent = nullptr);

    // Button picture res/png1004.png of the given folder; the button width and the height of
    // the selection field. A missing file loads nothing; a file that does not decode is
    // reported with "没加载成功" (skin::ShowMessage).
    void SetDropButton(QSize size, const QString& module);
    void SetFrameOption(bool on);
    void SetHighlightFrame(bool on);
    // Sorted lists keep their items in case-insensitive order as they are added.
    void SetSorted(bool on) { sorted_ = on; }
    int AddString(const QString& text);

    CSkinEdit* Edit() const { return edit_; }
    CSkinComboBoxList* List() const { return list_; }
    int ButtonWidth() const { return buttonWidth_; }
    bool HasButtonPicture() const { return !buttonPicture_.isNull(); }
    bool IsHovered() const { return hovered_; }
    bool IsHoverTimerActive() const { return hoverTimer_.isActive(); }
    bool IsDropped() const;
    skin::ComboState State() const;
    skin::FrameOptions FrameOptions() const { return frameOptions_; }

    // The 10 ms hover test with the pointer position in client coordinates.
    void OnHoverTimer(QPoint pointer);

    void showPopup() override;
    void hidePopup() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void PlaceEdit();
    void LoadButtonPicture(const QString& module);
    void RedrawButtonArea();
    void PressAt(QPoint point);

    bool hovered_ = false;
    skin::FrameOptions frameOptions_;
    int buttonWidth_ = 0;
    bool sorted_ = false;
    CSkinEdit* edit_ = nullptr;
    CSkinComboBoxList* list_ = nullptr;
    QImage buttonPicture_;
    QBasicTimer hoverTimer_;
};
