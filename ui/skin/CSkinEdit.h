#pragma once

#include <QLineEdit>

// An edit that takes its colours from the shared edit record and frames itself with two
// one-pixel lines: the outer one in the frame colour (the background colour without a client
// edge), the inner one in the background colour.
class CSkinEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CSkinEdit(QWidget* parent = nullptr);

    void SetClientEdge(bool on);
    bool HasClientEdge() const { return clientEdge_; }
    // The colours of the two frame lines for the current state, outer first.
    std::pair<QColor, QColor> FrameLineColours() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // CSkinEditEx replaces both with nothing.
    virtual void ApplyColours();
    virtual void PaintFrame(QPainter& painter);

private:
    bool clientEdge_ = false;
};

// A plain edit without frame and with the default colours.
class CSkinEditEx : public CSkinEdit {
    Q_OBJECT

public:
    explicit CSkinEditEx(QWidget* parent = nullptr);

protected:
    void ApplyColours() override {}
    void PaintFrame(QPainter&) override {}
};
