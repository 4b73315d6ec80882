#pragma once

#include <string>
#include <vector>

namespace platform {

// True when the system's certificate store trusts the chain (the server's certificate first, then
// what the server sent along, each DER-encoded) for a server of that host name or address, now.
// The store is OpenSSL's, as libcurl reads it: its default file and folder, or SSL_CERT_FILE and
// SSL_CERT_DIR when set.
bool SystemTrustsChain(const std::vector<std::string>& derChain, const std::string& host);

}  // namespace platform
