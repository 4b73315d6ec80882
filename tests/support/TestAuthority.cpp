/*
 * Runs the certificate script through the shell once per process and hands out the paths of what
 * it made. Both public functions share that one static result, so a failed run leaves empty paths
 * for the rest of the process and the environment as it was.
 */
#include "tests/support/TestAuthority.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace testsupport {
namespace {

// Single quotes keep any path whole in the shell.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // A single quote cannot stand inside single quotes, so each one closes the string, adds an
        // escaped quote and opens it again: a'b becomes 'a'\''b'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

TestAuthority Make() {
    const std::filesystem::path folder = ORVIX_TEST_CA_DIR;
    const std::string command = Quoted(ORVIX_TEST_CA_SCRIPT) + " " + Quoted(folder.string());
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    // Aggregate initialization: the order must match the fields of TestAuthority.
    return {folder / "ca.pem",         folder / "home",         folder / "portal.pem",
            folder / "portal.key",     folder / "stranger.pem", folder / "stranger.key",
            folder / "stranger-ca.pem"};
}

}  // namespace

const TestAuthority& TestCertificates() {
    static const TestAuthority files = Make();
    return files;
}

void TrustTestAuthority() {
    static std::once_flag once;
    std::call_once(once, [] {
        const TestAuthority& files = TestCertificates();
        if (!files.authority.empty()) {
            setenv("SSL_CERT_FILE", files.authority.c_str(), 1);
            setenv("HOME", files.home.c_str(), 1);
        }
    });
}

}  // namespace testsupport
