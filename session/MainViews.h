#pragma once

#include <array>
#include <cstddef>

// Which controls of the main window each of its views shows. The views differ on purpose: the
// start without automatic sign-in hides the balance captions and the points help, a failed
// automatic sign-in leaves them as they are, and signing out hides the avatar too.
namespace mainviews {

enum class View {
    SignedOutAtStart,   // automatic sign-in off
    AutoSignInPending,  // automatic sign-in asked for, its answer not yet in
    AutoSignInFailed,   // the start-up signed-out view after a failed automatic sign-in
    SignedIn,
    SignedOut,  // after "注销"
};

enum class Part {
    SignIn,            // 1002
    AccountName,       // 1019
    AccountMenu,       // 1014
    Coin,              // 1020
    Points,            // 1023
    CoinCaption,       // 1021
    PointsCaption,     // 1022
    PointsHelp,        // 1015
    LevelPlaceholder,  // 1040
    LevelDisplay,      // the level pictures and the experience bar
    Avatar,            // 1042
    QuickRegister,     // 1024
    PrivilegeCaption,  // 1027
    RegisterHint,      // 1054
};
inline constexpr std::size_t kPartCount = 14;

// Keep: the view leaves the part as the one before left it.
enum class Shown { Keep, Show, Hide };

using ViewRow = std::array<Shown, kPartCount>;

const ViewRow& Row(View view);
inline Shown ShownIn(View view, Part part) {
    return Row(view)[static_cast<std::size_t>(part)];
}

}  // namespace mainviews
