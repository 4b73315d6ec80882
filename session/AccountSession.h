#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/SavedAccounts.h"
#include "session/UserProfile.h"

namespace session {

// One saved account as the account menu offers it.
struct SavedAccount {
    std::string name;
    std::string token;
};

// What start-up reads for the automatic sign-in.
struct AutoSignInSettings {
    std::string currentUser;
    std::string token;        // "currentUserssid", turned back from its stored form
    bool autoSignIn = false;  // "autoLogin" above 0
};

// Reads the token too, which needs the token key: the keyring may keep it waiting (a worker's
// call).
AutoSignInSettings ReadAutoSignInSettings();
// "autoLogin" alone, which needs no key.
bool ReadAutoSignInFlag();

// After a successful account switch, and only then: "currentUser" and the token's stored form in
// "currentUserssid". The saved-account lists are left alone. False when the file was not written.
// Protecting the token may wait for the keyring (a worker's call).
bool SaveSwitchedAccount(const std::string& name, const std::string& token);

// Who is signed in, with which profile and token, and the saved accounts: the one record of them,
// which the window, its features and the account dialogs ask. Used on the window's thread only;
// workers get copies of what they need. Signing out and switching never touch the saved lists, and
// nothing here writes the file except SaveSwitchedAccount above (on a worker).
class AccountSession {
public:
    // Rebuilds the saved accounts from Orvix.ini: the current user first (also when empty), then
    // the "username"/"ssid" pieces; a name keeps the first token it meets.
    void LoadSavedAccounts();
    // The saved accounts as read from Orvix.ini (on a worker: their tokens need the key) join
    // those this run has added meanwhile: the file's come first, and a token this run has set
    // for a name wins over the file's.
    void TakeSavedAccounts(app::SavedAccounts accounts);

    void SetCurrentUser(std::string name);
    const std::string& currentUserName() const { return currentUserName_; }

    // The player's profile as the last sign-in or refresh read it; it stays after a sign-out.
    const UserProfile& profile() const { return profile_; }
    // The session token of the profile; empty before any sign-in.
    std::string token() const { return profile_.GetSsid(); }
    // A sign-in's answer: the account's name and profile (RecordSignIn follows).
    void TakeSignIn(std::string name, UserProfile profile);
    // A fresh read of the same player's profile.
    void UpdateProfile(UserProfile profile) { profile_ = std::move(profile); }

    // The token saved for a name; empty when there is none.
    std::string GetSavedSession(const std::string& name) const;
    bool HasSavedSession(const std::string& name) const { return tokenByName_.count(name) != 0; }
    // A fresh token from a sign-in by name and password replaces the one kept for the name.
    void SetSavedSession(const std::string& name, const std::string& token) {
        tokenByName_[name] = token;
    }

    // A sign-in has succeeded for currentUserName() with this token: signed in, and a name not
    // yet saved is added to the lists and the map (in memory only). True when it was added.
    bool RecordSignIn(const std::string& token);
    // An account added by hand: appended to both lists (also when already there); a name the map
    // holds keeps its token for this run.
    void AddSavedAccount(const std::string& name, const std::string& token);
    // Signed out; the current user, the saved accounts and the file stay as they are.
    void SignOut();
    bool signedIn() const { return signedIn_; }

    // The account at a position of the menu, when both lists reach it.
    std::optional<SavedAccount> AccountAt(std::size_t index) const;

    const std::vector<std::string>& savedNames() const { return savedNames_; }
    const std::vector<std::string>& savedTokens() const { return savedTokens_; }
    const std::map<std::string, std::string>& tokenByName() const { return tokenByName_; }

private:
    bool signedIn_ = false;
    std::string currentUserName_;
    UserProfile profile_;
    std::vector<std::string> savedNames_;
    std::vector<std::string> savedTokens_;
    std::map<std::string, std::string> tokenByName_;
};

}  // namespace session
