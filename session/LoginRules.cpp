/*
 * Keeps the two sign-in boxes consistent and derives the dialog's opening state from saved
 * settings. Choices come in by value and go back as a corrected copy. A caption click toggles its
 * own box, then runs the same rule as a click on the box.
 */
#include "session/LoginRules.h"

#include <algorithm>

#include "config/ConfigFile.h"

namespace account {

SignInChoices AfterRememberClicked(SignInChoices now) {
    // Turning remember off clears automatic sign-in; turning it on leaves automatic sign-in as it
    // was.
    if (!now.rememberPassword) {
        now.autoLogin = false;
    }
    return now;
}

SignInChoices AfterAutoLoginClicked(SignInChoices now) {
    if (now.autoLogin) {
        now.rememberPassword = true;
    }
    return now;
}

SignInChoices AfterRememberCaption(SignInChoices now) {
    now.rememberPassword = !now.rememberPassword;
    return AfterRememberClicked(now);
}

SignInChoices AfterAutoLoginCaption(SignInChoices now) {
    now.autoLogin = !now.autoLogin;
    return AfterAutoLoginClicked(now);
}

std::vector<std::string> AccountListNames(const std::vector<std::string>& savedNames) {
    std::vector<std::string> names;
    for (const std::string& name : savedNames) {
        // The search covers the names kept so far, so the first of equal names sets the position:
        // "a", "", "b", "a" gives "a", "b".
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

// Both flags count when greater than 0; they are read independently of each other.
LoginOpening OpeningFromConfig(const std::string& currentUser, int rememberFlag,
                               int autoLoginFlag) {
    LoginOpening opening{{}, false, {rememberFlag > 0, autoLoginFlag > 0}};
    // With remember off, a stored user name is left out of the dialog.
    if (opening.choices.rememberPassword) {
        opening.name = currentUser;
        opening.presetPassword = !currentUser.empty();
    }
    return opening;
}

LoginOpening OpeningFromConfigFile() {
    return OpeningFromConfig(app::ReadConfigString(app::kUserInfoSection, app::kCurrentUserKey),
                             app::ReadConfigFlag(app::kUserInfoSection, app::kRememberPasswordKey),
                             app::ReadConfigFlag(app::kUserInfoSection, app::kAutoLoginKey));
}

}  // namespace account
