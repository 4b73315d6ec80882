#pragma once

#include <QBasicTimer>
#include <QFont>
#include <QLabel>

#include <cstdint>

// A link-styled text: link colour normally, hover colour and underlined while pointed at, with a
// hand cursor and the address as tooltip. A click, or Space or Enter while it has the focus, is
// handed to the owner through clicked().
class CHyperLink : public QLabel {
    Q_OBJECT

public:
    explicit CHyperLink(QWidget* parent = nullptr);
    CHyperLink(const QString& text, QWidget* parent = nullptr);
    ~CHyperLink() override;

    // Takes the address from the text (or the text from the address), builds the fonts, fits
    // the control to its text and sets cursor and tooltip. Call once text and place are set.
    void Attach();

    void SetAddress(const QString& address) { address_ = address; }
    QString Address() const { return address_; }
    void SetLinkColour(QColor colour) { linkColour_ = colour; }
    void SetHoverColour(QColor colour) { hoverColour_ = colour; }
    void SetTextStyle(std::uint32_t style) { style_ = style; }
    // Back to the plain font, for owners that changed the text.
    void SetPlainFont();

    bool IsHovered() const { return hovered_; }
    QColor CurrentTextColour() const;
    bool IsLeaveTimerActive() const { return leaveTimer_.isActive(); }
    // The 100 ms leave test with the pointer position in client coordinates.
    void OnLeaveTimer(QPoint pointer);
    // What a click does.
    void Press() { emit clicked(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void BuildFonts();

    QColor linkColour_{0, 0, 238};
    QColor hoverColour_{255, 0, 0};
    bool hovered_ = false;
    QString address_;
    QFont underlinedFont_, plainFont_;
    QBasicTimer leaveTimer_;
    std::uint32_t style_ = 0;
};
