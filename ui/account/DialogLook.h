#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "ui/skin/CLabel.h"
#include "ui/skin/DialogUnits.h"
#include "ui/skin/SkinStyle.h"

// The look the account dialogs share: their 8-point template font, template places and the status
// line in the skin's error colours.
namespace account {

inline constexpr int kDialogFontPixels = 12;  // the 8-point dialog font

// A template rectangle (x, y, width, height in dialog units) in pixels.
inline QRect Template(int x, int y, int width, int height) {
    return DialogRectToPixels(QRect(x, y, width, height), kTemplateFont8);
}

// The status line shows a text in the error colours.
inline void ShowError(CLabel* status, const char* text) {
    status->SetBackground(skin::style::kErrorBackground);
    status->SetTextColour(skin::style::kErrorText);
    status->setText(QString::fromUtf8(text));
    status->show();
}

}  // namespace account
