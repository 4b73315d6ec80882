#pragma once

#include <string>

namespace testsupport {

// An IPv4 address of this machine other than a loopback one ("192.0.2.2"): a portal bound there
// is another host as far as the launcher's rule for http goes. Empty when the machine has none.
std::string NetworkAddress();

}  // namespace testsupport
