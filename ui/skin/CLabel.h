#pragma once

#include <QLabel>

#include <cstdint>
#include <optional>

// A self-painting text label with its own font, text colour and solid background.
class CLabel : public QLabel {
    Q_OBJECT

public:
    explicit CLabel(QWidget* parent = nullptr);
    CLabel(const QString& text, QWidget* parent = nullptr);

    // Each returns the label and redraws it and its area of the parent at once. Only the solid
    // fill (mode 0) is in use, so the second colour is not used.
    CLabel& SetBackground(QColor colour, QColor secondColour = {}, int fillMode = 0);
    CLabel& SetTextColour(QColor colour);
    CLabel& SetBold(bool on);
    CLabel& SetFace(const QString& name, int charset = 0);
    CLabel& SetPointSize(int points);

    // The static-control style bits that choose the text layout (centred, right, centre image).
    void SetTextStyle(std::uint32_t style);
    std::uint32_t TextStyle() const { return style_; }
    QColor TextColour() const;
    // The fill of the background: the set colour, else the system button face.
    QColor BackgroundColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CLabel& Redraw();

    std::optional<QColor> textColour_;
    std::optional<QColor> background_;
    std::uint32_t style_ = 0;
};
