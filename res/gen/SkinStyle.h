#pragma once

#include <QColor>
#include <QFont>

// The skin's colours and type: the portal's blue and light grey, and tints made from them.
namespace skingen::style {

inline const QColor kBlue{29, 160, 227};
inline const QColor kBlueDeep{16, 128, 196};
inline const QColor kBlueHover{62, 177, 236};
inline const QColor kBlueTint{232, 245, 252};
inline const QColor kBlueTintDeep{207, 233, 248};
inline const QColor kGrey{244, 244, 244};
inline const QColor kColumn{245, 245, 245};
inline const QColor kWhite{255, 255, 255};
inline const QColor kLine{222, 227, 232};
inline const QColor kFieldBorder{200, 210, 220};
inline const QColor kText{51, 51, 51};
inline const QColor kTextMuted{120, 120, 120};
inline const QColor kTextSoft{160, 166, 172};
inline const QColor kCloseRed{232, 17, 35};
inline const QColor kCloseRedDeep{191, 14, 29};
inline const QColor kGold{255, 196, 46};
inline const QColor kOrange{255, 142, 20};
inline const QColor kGreen{39, 174, 96};
inline const QColor kRed{229, 57, 53};
inline const QColor kMagenta{255, 0, 255};

// Every caption uses Noto Sans CJK, the face that carries the Chinese texts.
inline QFont Font(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace skingen::style
