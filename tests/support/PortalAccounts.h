#pragma once

#include <string>

namespace testsupport {

// A name no other case of the run has used: the stem, the time and a counter.
std::string UniqueName(const std::string& stem);

// Registers an account on the portal the client points at ("user.reg") and gives the session
// token of its first sign-in; empty when the portal refused.
std::string RegisterAccount(const std::string& name, const std::string& password = "secret 1");

}  // namespace testsupport
