#pragma once

#include <QListView>

// The drop-down list of the skinned combo box: its default look plus a one-pixel frame in the
// combo record's frame colour.
class CSkinComboBoxList : public QListView {
    Q_OBJECT

public:
    explicit CSkinComboBoxList(QWidget* parent = nullptr);

    QColor FrameColour() const;

protected:
    bool event(QEvent* event) override;
};
