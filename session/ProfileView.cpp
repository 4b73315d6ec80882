/*
 * Turns profile values into what the window draws: pictures and rectangles for the level and its
 * experience bar, and texts with colours for the balances. MakeLevelView leads the level part: it
 * first brings the level into range, picks digit pictures from the result, then computes the
 * fill's width and derives the fill's rectangle from it. The balance functions differ only in
 * their colours. Nothing is kept between calls, so equal profiles give equal views.
 */
#include "session/ProfileView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "config/TextNumber.h"

namespace profileview {
namespace {

// The index is the digit shown, and the numbers in the file names do not follow it: 0 is picture
// 14 and 1 is picture 02. Reordering the list would show wrong levels.
constexpr std::array<const char*, 10> kDigitPictures = {
    "\\Pic\\level\\数字_14.jpg", "\\Pic\\level\\数字_02.jpg", "\\Pic\\level\\数字_03.jpg",
    "\\Pic\\level\\数字_04.jpg", "\\Pic\\level\\数字_05.jpg", "\\Pic\\level\\数字_06.jpg",
    "\\Pic\\level\\数字_10.jpg", "\\Pic\\level\\数字_11.jpg", "\\Pic\\level\\数字_12.jpg",
    "\\Pic\\level\\数字_13.jpg",
};
constexpr const char* kGlyphPicture = "\\Pic\\level\\数字_01.jpg";
constexpr const char* kBarBackgroundPicture = "\\Pic\\level\\经验条背景.jpg";
constexpr const char* kBarFillPicture = "\\Pic\\level\\经验条.jpg";

constexpr Rect kGlyphRect{102, 59, 116, 68};
constexpr Rect kFirstDigitRect{116, 59, 123, 68};
constexpr Rect kSecondDigitRect{123, 59, 130, 68};
constexpr Rect kBarBackgroundRect{135, 59, 248, 69};

// The fill starts 5 pixels into the bar and its right edge counts from the bar's left.
Rect FillRect(int width) {
    return {140, 60, 135 + width, 68};
}

constexpr Rgb kSignInBalanceText{40, 165, 219};
constexpr Rgb kSignInBalanceBackground{244, 244, 244};
constexpr Rgb kRefreshedBalanceText{0, 0, 255};

}  // namespace

std::string DigitPicture(int digit) {
    // at() throws std::out_of_range for anything outside 0 to 9, a negative digit included, as the
    // cast makes it huge. The calls in MakeLevelView stay in range because ShownLevel has already
    // limited the level to 99.
    return kDigitPictures.at(static_cast<std::size_t>(digit));
}

int ShownLevel(std::string_view helper_level) {
    return std::clamp(app::AtoiText(helper_level), 0, kHighestShownLevel);
}

int ExperienceFillWidth(std::string_view experience, std::int32_t level_experience,
                        std::int32_t next_level_experience) {
    // Subtracting as doubles avoids overflow when the two 32-bit values lie far apart, and a zero
    // span has to leave before the division below.
    const double span = static_cast<double>(next_level_experience) - level_experience;
    if (span == 0) {
        return 0;
    }
    const double progress = static_cast<double>(app::AtoiText(experience)) - level_experience;
    const double width = std::trunc(progress / span * kExperienceBarWidth);
    // With a level running from 100 to 300, experience 150 gives 50 / 200 * 103 = 25.75, so 25
    // pixels; experience 50 gives -25 and is held at 0. Clamping comes before the cast because
    // converting a double outside int's range is undefined.
    return static_cast<int>(std::clamp(width, 0.0, static_cast<double>(kExperienceBarWidth)));
}

LevelView MakeLevelView(std::string_view helper_level, std::string_view experience,
                        std::int32_t level_experience, std::int32_t next_level_experience) {
    LevelView view;
    view.shownLevel = ShownLevel(helper_level);
    view.glyphPicture = kGlyphPicture;
    view.glyphRect = kGlyphRect;
    view.firstDigitRect = kFirstDigitRect;
    view.secondDigitRect = kSecondDigitRect;
    // Level 42 shows 4 and 2. Level 7 puts its digit in the first place and leaves the second
    // picture empty, which is what hides that place.
    if (view.shownLevel >= 10) {
        view.firstDigitPicture = DigitPicture(view.shownLevel / 10);
        view.secondDigitPicture = DigitPicture(view.shownLevel % 10);
    } else {
        view.firstDigitPicture = DigitPicture(view.shownLevel);
    }
    view.barBackgroundPicture = kBarBackgroundPicture;
    view.barBackgroundRect = kBarBackgroundRect;
    view.fillWidth = ExperienceFillWidth(experience, level_experience, next_level_experience);
    view.barFillPicture = kBarFillPicture;
    view.barFillRect = FillRect(view.fillWidth);
    return view;
}

LevelView MakeLevelView(const UserProfile& profile) {
    return MakeLevelView(profile.helper_level, profile.experience, profile.level_experience,
                         profile.next_level_experience);
}

BalanceView SignedInBalances(const UserProfile& profile) {
    return {profile.coin, profile.integral, kSignInBalanceText, kSignInBalanceBackground};
}

BalanceView RefreshedBalances(const UserProfile& profile) {
    return {profile.coin, profile.integral, kRefreshedBalanceText, std::nullopt};
}

}  // namespace profileview
