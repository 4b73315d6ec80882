#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "session/PrivilegeIcons.h"

class PagePopups;
class PrivilegeStrip;
struct PrivilegeIconSet;
namespace session {
class AccountSession;
class PortalClient;
}  // namespace session

// The privilege icons' feature: the list and its pictures from the portal (only the newest
// request's answer is shown), and the page an icon opens. The strip shows the icons and says which
// was clicked.
class PrivilegeController : public QObject {
    Q_OBJECT

public:
    PrivilegeController(PrivilegeStrip* strip, PagePopups& popups,
                        const session::AccountSession& account, session::PortalClient& portal,
                        QObject* parent);

    // The icons move with the sign-in state at once; the list and its pictures follow from a
    // worker. The old list goes at once: until the new one is in, no icon opens the previous
    // player's page.
    void Load(const std::string& token);
    // An icon's page, by its place in the strip.
    void Open(int index);

signals:
    // A list arrived with its pictures (loaded) or did not (failed or unreadable).
    void Loaded(bool loaded);

private:
    void OnLoaded(const PrivilegeIconSet& set);

    PrivilegeStrip* strip_;
    PagePopups& popups_;
    const session::AccountSession& account_;
    session::PortalClient& portal_;
    std::vector<session::PrivilegeEntry> entries_;
    int request_ = 0;
};
