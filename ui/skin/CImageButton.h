#pragma once

#include <QImage>
#include <QPushButton>

// A clickable area over a background picture that already shows the button: it paints nothing
// of its own unless given a picture, tracks hover and press, and can show a tooltip.
class CImageButton : public QPushButton {
    Q_OBJECT

public:
    explicit CImageButton(QWidget* parent = nullptr);

    // A strip of state cells as wide as the button: normal, hover, pressed. An empty path or an
    // unreadable file leaves the button without a picture.
    void SetPicture(const QString& path);
    void SetPicture(const QImage& picture);
    void SetToolTipText(const QString& text) { toolTipText_ = text; }

    bool IsTracking() const { return tracking_; }
    bool IsHovered() const { return hovered_; }
    bool IsPressed() const { return pressed_; }
    bool HasToolTip() const { return toolTipShown_; }

    // The hover and leave notifications, also called by tests.
    void OnMouseHover();
    void OnMouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void StartTracking();

    QImage picture_;
    QString toolTipText_;
    bool tracking_ = false;
    bool hovered_ = false;
    bool pressed_ = false;
    bool toolTipShown_ = false;
};
