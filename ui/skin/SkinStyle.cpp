/*
 * Small helpers that apply the skin's font, colours and file paths to labels.
 */
#include "ui/skin/SkinStyle.h"

#include <QFontMetrics>

#include "ui/skin/CLabel.h"
#include "ui/skin/SkinFiles.h"

namespace skin::style {

QString Face() {
    return QString::fromUtf8(kFace);
}

QString File(const char* relative) {
    return ProgramFile(QString::fromUtf8(relative));
}

void StyleCaption(CLabel* label, int pointSize) {
    label->SetBold(true).SetFace(Face()).SetPointSize(pointSize);
    label->SetTextColour(kCaptionGrey).SetBackground(kSkinGrey);
}

int TextWidth(const QLabel* label) {
    // Four pixels are added to the measured text: 60 wide gives 64.
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) + 4;
}

void FitWidthToText(QLabel* label) {
    // The label only grows; one already wide enough keeps its width.
    if (const int needed = TextWidth(label); needed > label->width()) {
        label->resize(needed, label->height());
    }
}

}  // namespace skin::style
