#include "ui/account/DialogPlacement.h"

#include "ui/skin/DialogUnits.h"

namespace account {

// Edges as the window system gives them: right and bottom lie one past the last pixel.
QPoint CentreOn(const QRect& host, QSize size) {
    const int right = host.left() + host.width();
    const int bottom = host.top() + host.height();
    return {(host.left() + right) / 2 - size.width() / 2,
            (host.top() + bottom) / 2 - size.height() / 2};
}

QSize TrimmedDialogSize(QSize templateUnits, int trimRight, int trimBottom) {
    const QRect pixels = DialogRectToPixels(QRect(QPoint(0, 0), templateUnits), kTemplateFont8);
    return pixels.size() - QSize(trimRight, trimBottom);
}

}  // namespace account
