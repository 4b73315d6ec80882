/*
 * Keeps the current user, the profile and the saved accounts in memory, and reads or writes the
 * sign-in settings in the config file. Saved accounts are held twice: as two lists paired by
 * position, which the menu uses, and as a map that finds a token by name. A sign-in calls
 * TakeSignIn before RecordSignIn, because the second saves the account under the name the first
 * has set.
 */
#include "session/AccountSession.h"

#include <algorithm>

#include "config/ConfigFile.h"
#include "config/SavedAccounts.h"
#include "config/TokenText.h"
#include "platform/Log.h"

namespace session {

AutoSignInSettings ReadAutoSignInSettings() {
    AutoSignInSettings settings;
    settings.currentUser = app::ReadConfigString(app::kUserInfoSection, app::kCurrentUserKey);
    settings.token = app::ReadConfigToken(app::kUserInfoSection, app::kCurrentUserTokenKey);
    settings.autoSignIn = ReadAutoSignInFlag();
    return settings;
}

bool ReadAutoSignInFlag() {
    return app::ReadConfigFlag(app::kUserInfoSection, app::kAutoLoginKey) > 0;
}

bool SaveSwitchedAccount(const std::string& name, const std::string& token) {
    // A token that cannot be protected is not kept at all rather than kept in the clear.
    const std::string stored = app::ProtectToken(token);
    const bool written = app::WriteConfigStrings(
        app::kUserInfoSection, {{app::kCurrentUserKey, name}, {app::kCurrentUserTokenKey, stored}});
    // An empty stored token also counts as failure, even if the write itself succeeded.
    return written && !stored.empty();
}

void AccountSession::LoadSavedAccounts() {
    app::SavedAccounts accounts = app::ReadSavedAccounts();
    savedNames_ = std::move(accounts.savedNames);
    savedTokens_ = std::move(accounts.savedTokens);
    tokenByName_ = std::move(accounts.tokenByName);
}

void AccountSession::TakeSavedAccounts(app::SavedAccounts accounts) {
    for (auto& [name, token] : tokenByName_) {
        // With A:1 in the file and A:2, B:3 from this run, the map ends as A:2, B:3.
        accounts.tokenByName[name] = std::move(token);
    }
    // Duplicates stay in the lists: A, B from the file and B from this run give A, B, B. The
    // account menu shows such a name once.
    accounts.savedNames.insert(accounts.savedNames.end(), savedNames_.begin(), savedNames_.end());
    accounts.savedTokens.insert(accounts.savedTokens.end(), savedTokens_.begin(),
                                savedTokens_.end());
    savedNames_ = std::move(accounts.savedNames);
    savedTokens_ = std::move(accounts.savedTokens);
    tokenByName_ = std::move(accounts.tokenByName);
}

void AccountSession::SetCurrentUser(std::string name) {
    currentUserName_ = std::move(name);
}

void AccountSession::TakeSignIn(std::string name, UserProfile profile) {
    currentUserName_ = std::move(name);
    profile_ = std::move(profile);
}

std::string AccountSession::GetSavedSession(const std::string& name) const {
    const auto found = tokenByName_.find(name);
    return found != tokenByName_.end() ? found->second : std::string();
}

bool AccountSession::RecordSignIn(const std::string& token) {
    signedIn_ = true;
    if (std::find(savedNames_.begin(), savedNames_.end(), currentUserName_) != savedNames_.end()) {
        // For a known name the lists and the map stay as they are, even if the token is new;
        // SetSavedSession is what replaces the map's token.
        return false;
    }
    savedNames_.push_back(currentUserName_);
    savedTokens_.push_back(token);
    // emplace does not overwrite, so a token already set for this name stays in the map.
    tokenByName_.emplace(currentUserName_, token);
    return true;
}

void AccountSession::AddSavedAccount(const std::string& name, const std::string& token) {
    tokenByName_.emplace(name, token);
    savedNames_.push_back(name);
    savedTokens_.push_back(token);
}

std::optional<SavedAccount> AccountSession::AccountAt(std::size_t index) const {
    if (index >= savedNames_.size() || index >= savedTokens_.size()) {
        return std::nullopt;
    }
    return SavedAccount{savedNames_[index], savedTokens_[index]};
}

void AccountSession::SignOut() {
    // Only the flag changes. token() still returns the old profile's token, so callers must ask
    // signedIn() to tell whether someone is signed in.
    signedIn_ = false;
    platform::LogInfo("session", "signed out");
}

}  // namespace session
