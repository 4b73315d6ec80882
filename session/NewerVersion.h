#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/Notice.h"
#include "session/UpgradeDecision.h"

// A package install leaves new versions to the package manager: the launcher downloads and runs
// nothing, and tells the player of a newer version once, in the corner notice.
namespace session {

// The dotted parts compared in turn, numbers by value and anything else as text (ignoring letter
// case); a missing part counts as 0, so "1.2" and "1.2.0.0" are the same version.
bool IsNewerVersion(std::string_view announced, std::string_view running);

// The offer's version when it is worth telling: a safe text, newer than the running version, and
// not the version Orvix.ini says the player was last told of ([Version] "Told").
std::optional<std::string> VersionToTell(std::string_view runningVersion,
                                         const UpgradeOffer& offer);
bool RememberToldVersion(std::string_view version);

// What the corner notice says: how the update comes, and from which repository where the players'
// source package has named one (empty: none).
Notice NewerVersionNotice(std::string_view version, std::string_view repository = {});

}  // namespace session
