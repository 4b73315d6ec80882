#pragma once

#include <QColor>
#include <QString>

#include "ui/skin/SkinStyle.h"

class QLabel;
class QPushButton;
class QWidget;

// The look of the launcher's own pages (shown where a web page could not be): white, the
// program's mark, texts in the skin's face and greys, one round button in the skin's blue.
namespace skin {

// The program's mark at the given logical size; empty where its picture is missing.
QLabel* PanelLogo(QWidget* parent, int size);
// A centred, wrapped text.
QLabel* PanelText(QWidget* parent, const QString& text, int pixelSize, QColor colour, bool bold);
// The page's one button.
QPushButton* PanelButton(QWidget* parent, const QString& text);

}  // namespace skin
