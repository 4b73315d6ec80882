#pragma once

#include <QString>

#include <cstdint>

// Text layout of static controls, from the control's style bits as dialog templates give them.
namespace skin {

inline constexpr std::uint32_t kStyleCenter = 0x1;
inline constexpr std::uint32_t kStyleRight = 0x2;
inline constexpr std::uint32_t kStyleLeftNoWordWrap = 0xC;
inline constexpr std::uint32_t kStyleTypeMask = 0x1F;
inline constexpr std::uint32_t kStyleNotify = 0x100;
inline constexpr std::uint32_t kStyleCenterImage = 0x200;

// QPainter::drawText flags (Qt::AlignmentFlag | Qt::TextFlag) for a label's text.
int LabelTextFlags(std::uint32_t style, const QString& text);

// Windows line breaks as Qt draws them.
QString DisplayText(const QString& text);

}  // namespace skin
