#pragma once

#include <string>
#include <vector>

#include "portal/Secrets.h"

namespace portal {

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;            // 0 picks a free port
    std::string dbPath;      // empty: a file in a fresh temporary folder
    std::string signKey;     // after the defaults were applied
    std::string requestLog;  // empty: no log
    std::string filesDir;    // served under /downloads/; empty: none
    std::string updateKey;   // PEM Ed25519 key signing the setup programs; empty: none signed
    std::string tlsCert;     // PEM certificate chain; with tlsKey the portal serves https
    std::string tlsKey;      // PEM private key of tlsCert
    bool testControl = false;
    bool demo = false;
    int passwordIterations = kDefaultPasswordIterations;
    bool help = false;
};

struct OptionsParse {
    Options options;
    std::string error;  // empty when the command line was understood
};

// Reads the arguments after the program name. The signing key comes from --sign-key, else from
// envSignKey (ORVIX_SIGN_KEY; may be null), else from defaultSignKey.
OptionsParse ParseOptions(const std::vector<std::string>& args, const char* envSignKey,
                          const std::string& defaultSignKey);

// 19 printable ASCII characters, as the clients' signing constant is.
bool IsValidSignKey(const std::string& key);

std::string Usage();

}  // namespace portal
