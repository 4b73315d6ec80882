#pragma once

#include <QObject>
#include <cstdint>

class ProfileHeader;
namespace session {
class AccountSession;
class PortalClient;
}  // namespace session

// The profile header's feature: the signed-in player's name, balances, level and avatar, and a
// fresh read of the profile when the page asks for one. The profile itself is the account
// session's; the header shows what it is given.
class ProfileController : public QObject {
    Q_OBJECT

public:
    ProfileController(ProfileHeader* header, session::AccountSession& account,
                      session::PortalClient& portal, QObject* parent);

    void ShowName();
    // Balances and level at once; the avatar from the background.
    void ShowProfile();
    // Reads the profile again; the answer is shown only while the same player is signed in.
    void Refresh();
    // A download of the player's picture still on its way is dropped.
    void DropAvatar() { ++avatarRequest_; }

signals:
    // The player's profile was read again and shown.
    void Refreshed();

private:
    void ShowLevel();
    void ShowAvatar();

    ProfileHeader* header_;
    session::AccountSession& account_;
    session::PortalClient& portal_;
    // Answers of an older avatar download or profile read are dropped.
    std::uint64_t avatarRequest_ = 0;
    std::uint64_t refreshRequest_ = 0;
};
