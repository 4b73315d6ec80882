#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/UserProfile.h"

// What the profile area of the main window shows, decided without widgets. Rectangles are client
// pixels (left, top, right, bottom); pictures are paths under the program's folder.
namespace profileview {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Nothing to see: a fill narrower than its own inset has its right edge left of its left.
    bool Empty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// The level display's controls; both parts of the experience bar carry the same id.
inline constexpr int kLevelGlyphId = 12344;
inline constexpr int kLevelFirstDigitId = 12345;
inline constexpr int kLevelSecondDigitId = 12346;
inline constexpr int kExperienceBarId = 12347;

inline constexpr int kExperienceBarWidth = 103;
inline constexpr int kHighestShownLevel = 99;

struct LevelView {
    int shownLevel = 0;  // the helper level brought into 0 ... 99
    std::string glyphPicture;
    Rect glyphRect;
    std::string firstDigitPicture;
    Rect firstDigitRect;
    std::string secondDigitPicture;  // empty: levels 0 ... 9 hide the second place
    Rect secondDigitRect;
    std::string barBackgroundPicture;
    Rect barBackgroundRect;
    int fillWidth = 0;  // 0 ... 103
    std::string barFillPicture;
    Rect barFillRect;  // (140, 60, 135 + fillWidth, 68); Empty() for the smallest widths
};

// The picture of one decimal digit (0 ... 9).
std::string DigitPicture(int digit);

// The level text read as atoi does, then held within 0 ... 99.
int ShownLevel(std::string_view helper_level);

// (experience - level_experience) / (next_level_experience - level_experience) of the bar's 103
// pixels, truncated toward zero and held within 0 ... 103; no fill when the level has no span.
int ExperienceFillWidth(std::string_view experience, std::int32_t level_experience,
                        std::int32_t next_level_experience);

LevelView MakeLevelView(std::string_view helper_level, std::string_view experience,
                        std::int32_t level_experience, std::int32_t next_level_experience);
LevelView MakeLevelView(const UserProfile& profile);

// Texts and colours of the coin (1020) and points (1023) labels.
struct BalanceView {
    std::string coinText;
    std::string pointsText;
    Rgb textColour;
    std::optional<Rgb> background;  // empty: the labels keep the background they have
};

// At sign-in.
BalanceView SignedInBalances(const UserProfile& profile);
// After the page asked for a refresh: blue, backgrounds kept.
BalanceView RefreshedBalances(const UserProfile& profile);

// The account name label (1019) at sign-in.
inline constexpr Rgb kAccountNameText{255, 255, 255};
inline constexpr Rgb kAccountNameBackground{29, 160, 227};
// The avatar picture's transparent colour.
inline constexpr Rgb kAvatarTransparent{255, 255, 255};

}  // namespace profileview
