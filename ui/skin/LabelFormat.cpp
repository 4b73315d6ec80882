/*
 * Turns a label's style bits and text into Qt drawing flags, and its line breaks into the form Qt
 * draws.
 */
#include "ui/skin/LabelFormat.h"

#include <Qt>

namespace skin {

int LabelTextFlags(std::uint32_t style, const QString& text) {
    int flags = 0;
    // The low five bits hold one number, not separate flags, so they are masked and compared
    // whole.
    switch (style & kStyleTypeMask) {
        case kStyleCenter:
            flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
            break;
        case kStyleRight:
            flags = Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap;
            break;
        case kStyleLeftNoWordWrap:
            flags = Qt::AlignLeft | Qt::AlignTop;
            break;
        default:
            flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
            break;
    }
    // This replaces the flags chosen above, so even a right-aligned label is centred; text with a
    // line break starts at the top, since a single line could not show it.
    if ((style & kStyleCenterImage) != 0) {
        flags = text.contains(QLatin1String("\r\n"))
                    ? Qt::AlignHCenter | Qt::AlignTop
                    : Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    }
    if (text.contains(QLatin1Char('\t'))) {
        flags |= Qt::TextExpandTabs;
    }
    return flags;
}

QString DisplayText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

}  // namespace skin
