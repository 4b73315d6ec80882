#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh Ed25519 key pair, made when the test runs: the publisher of setup programs in tests.
class TestSigningKey {
public:
    TestSigningKey();
    ~TestSigningKey();
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    // The public key as the launcher's setting spells it: 64 hex digits.
    std::string PublicHex() const;
    // The raw 64-byte signature of message.
    std::string Sign(std::string_view message) const;
    // The signature file of a setup program: manifest, then the signature line.
    std::string SignatureFile(const std::string& version, std::string_view fileBytes) const;
    // The private key as PEM (PKCS#8), for the portal's --update-key.
    bool WritePrivatePem(const std::filesystem::path& file) const;

private:
    struct Pair;
    std::unique_ptr<Pair> pair_;
};

}  // namespace testsupport
