#pragma once

#include <string>
#include <vector>

#include "session/PortalClient.h"
#include "session/UserProfile.h"

class QWidget;

// What the account dialogs need from the main window. The window implements it; every call
// comes from the window's own (GUI) thread.
class SignInHost {
public:
    virtual ~SignInHost() = default;

    // The main window: the dialogs' parent, and the window they centre on.
    virtual QWidget* HostWindow() = 0;
    // The saved account names in order, current user first; may hold repeats and empty names.
    virtual std::vector<std::string> SavedNames() const = 0;
    // The session token saved for a name (tokenByName); empty when there is none.
    virtual std::string GetSavedSession(const std::string& name) const = 0;
    // Whether tokenByName holds the name at all (its token may be empty).
    virtual bool HasSavedSession(const std::string& name) const = 0;
    // Puts a fresh token for a name into tokenByName, replacing the one it held.
    virtual void SetSavedSession(const std::string& name, const std::string& token) = 0;
    // SetCurrentUser(name), takes the profile, and has the window switch to its signed-in view
    // (OnSignedIn) before returning.
    virtual void SignedIn(const std::string& name, const UserProfile& profile) = 0;
    // The add-account dialog's sign-in, from one signed-in user to another: as SignedIn; then the
    // account is appended to the saved lists in memory, and a name already mapped keeps its token.
    virtual void SignedInAddedAccount(const std::string& name, const UserProfile& profile) = 0;
    // The open-account-dialog slot: the dialog while it is open, null once it has closed.
    virtual void SetOpenAccountDialog(QWidget* dialog) = 0;
    // The portal client the dialogs ask through; it outlives every dialog and its workers.
    virtual session::PortalClient& Portal() { return session::DefaultPortalClient(); }
    // Opens a portal page in the browser without a token. The main window holds a page asked for
    // before the portal has told it the addresses and opens it once they are known.
    virtual void JumpPage(URL_TYPE type) { Portal().JumpSpecURL(type, {}); }
};
