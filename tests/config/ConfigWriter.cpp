// Test helper: writes an endless stream of values to Orvix.ini in the given folder, so that a test
// can kill it in the middle of a write. Prints one line once the first value is on disk.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "config/ConfigFile.h"
#include "tests/config/ConfigWriterValues.h"

int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) {
        return 2;
    }
    for (unsigned long round = 1;; ++round) {
        if (!app::WriteConfigString(app::kUserInfoSection, app::kRemindServersKey,
                                    testsupport::WriterValue(round))) {
            return 1;
        }
        if (round == 1) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
