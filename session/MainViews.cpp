#include "session/MainViews.h"

namespace mainviews {

namespace {

constexpr Shown K = Shown::Keep;
constexpr Shown S = Shown::Show;
constexpr Shown H = Shown::Hide;

// Columns: sign-in, name, menu, coin, points, coin caption, points caption,
// points help, level placeholder, level display, avatar, quick registration, privilege caption,
// registration hint.
constexpr ViewRow kSignedOutAtStart = {K, H, H, H, H, H, H, H, H, K, K, S, K, K};
// Waiting for the automatic sign-in shows the plain signed-out view; its failure then shows the
// balance captions and the points help again, as a failed automatic sign-in always has.
constexpr ViewRow kAutoSignInPending = kSignedOutAtStart;
constexpr ViewRow kAutoSignInFailed = {K, H, H, H, H, S, S, S, H, K, K, S, K, K};
// The profile shows the level display in place of its placeholder.
constexpr ViewRow kSignedIn = {H, S, S, S, S, S, S, S, H, K, S, H, H, H};
// The avatar goes too; the signed-out background has the default face in its place.
constexpr ViewRow kSignedOut = {S, H, H, H, H, H, H, H, H, H, H, S, S, H};

}  // namespace

const ViewRow& Row(View view) {
    switch (view) {
        case View::SignedOutAtStart:
            return kSignedOutAtStart;
        case View::AutoSignInPending:
            return kAutoSignInPending;
        case View::AutoSignInFailed:
            return kAutoSignInFailed;
        case View::SignedIn:
            return kSignedIn;
        case View::SignedOut:
            break;
    }
    return kSignedOut;
}

}  // namespace mainviews
