#pragma once

#include <filesystem>

namespace testsupport {

// The run's throwaway certificate authority and the reference portal's certificates
// (scripts/test-ca.sh), made once per build tree and shared by every suite. Empty paths when they
// could not be made.
struct TestAuthority {
    std::filesystem::path authority;  // ca.pem
    std::filesystem::path home;       // a home folder whose NSS database trusts it
    std::filesystem::path portalCert, portalKey;
    // The same names signed by an authority nothing trusts (strangerAuthority).
    std::filesystem::path strangerCert, strangerKey, strangerAuthority;
};

const TestAuthority& TestCertificates();

// Trusts the run's authority the way a machine's own settings would: SSL_CERT_FILE for libcurl
// and OpenSSL and, with the web engine in mind, HOME at a folder whose NSS database trusts it.
// Only the first call sets them; make it before any thread or web engine starts.
void TrustTestAuthority();

}  // namespace testsupport
