#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the account dialogs go: on the centre of the main window.
namespace account {

// The top-left corner that puts a window of the given size on the centre of host (frame
// rectangles); halves are truncated toward zero, as integer division does.
QPoint CentreOn(const QRect& host, QSize size);

// A template's pixel size after the dialogs' trim of the right and bottom edges.
QSize TrimmedDialogSize(QSize templateUnits, int trimRight, int trimBottom);

}  // namespace account
