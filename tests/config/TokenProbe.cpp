// Test helper: stores and reads session tokens of Orvix.ini in the given folder, as the launcher
// does, one command after another in one process:
//   orvix_token_probe FOLDER (write KEY TOKEN | read KEY | append NAME TOKEN | saved)...
// `read` prints the token, `saved` the saved accounts' tokens joined with ",".
#include <unistd.h>

#include <cstdio>
#include <string>

#include "config/ConfigFile.h"
#include "config/SavedAccounts.h"

namespace {

std::string Join(const std::vector<std::string>& pieces) {
    std::string joined;
    for (const std::string& piece : pieces) {
        joined += (joined.empty() ? "" : ",") + piece;
    }
    return joined;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || chdir(argv[1]) != 0) {
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string command = argv[i];
        const int left = argc - i - 1;
        if (command == "write" && left >= 2) {
            if (!app::WriteConfigToken(app::kUserInfoSection, argv[i + 1], argv[i + 2])) {
                return 1;
            }
            i += 2;
        } else if (command == "append" && left >= 2) {
            if (!app::AppendSavedAccount(argv[i + 1], argv[i + 2])) {
                return 1;
            }
            i += 2;
        } else if (command == "read" && left >= 1) {
            std::printf("%s\n", app::ReadConfigToken(app::kUserInfoSection, argv[++i]).c_str());
        } else if (command == "saved") {
            std::printf("%s\n", Join(app::ReadSavedAccountLists().tokens).c_str());
        } else {
            return 2;
        }
    }
    return 0;
}
