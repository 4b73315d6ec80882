#pragma once

class QWebEnginePage;

namespace certtrust {

// The engine's NSS knows Mozilla's roots and the home folder's database, not the system's store
// that libcurl trusts. A certificate NSS cannot place is checked again against that store, with
// the page's host, and taken when it trusts it; every other error stays refused. So both stacks
// trust an authority the administrator added with update-ca-certificates.
void FollowSystemStore(QWebEnginePage* page);

}  // namespace certtrust
