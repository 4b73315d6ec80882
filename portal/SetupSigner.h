#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace portal {

// The publisher's Ed25519 key: signs the manifest of each setup program the portal serves.
class SetupSigner {
public:
    // Reads a PEM private key; null (and error set) when the file holds no Ed25519 key.
    static std::unique_ptr<SetupSigner> Load(const std::string& pemFile, std::string& error);
    ~SetupSigner();

    // "<file>.sig": the manifest of the bytes (version, size, SHA-256), then its signature.
    std::string SignatureFile(const std::string& version, std::string_view bytes) const;

private:
    struct Key;
    explicit SetupSigner(std::unique_ptr<Key> key);
    std::unique_ptr<Key> key_;
};

}  // namespace portal
