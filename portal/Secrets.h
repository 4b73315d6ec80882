#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace portal {

// A password kept as a salted PBKDF2-HMAC-SHA256 digest; the count is stored with it so that
// it can be raised later without breaking older accounts.
struct PasswordRecord {
    std::string salt;  // raw bytes
    std::string hash;  // raw bytes
    int iterations = 0;
};

inline constexpr int kDefaultPasswordIterations = 600000;
inline constexpr int kMinPasswordIterations = 1000;

std::string HexEncode(std::string_view bytes);

// Bytes from the system's secure generator; nothing when it fails.
std::optional<std::string> RandomBytes(std::size_t count);

std::optional<PasswordRecord> HashPassword(std::string_view password, int iterations);

// Constant-time comparison of the digests.
bool VerifyPassword(std::string_view password, const PasswordRecord& record);

std::string Sha256Hex(std::string_view data);

// A fresh session token: 32 random bytes as 64 hexadecimal digits.
std::optional<std::string> NewSessionToken();

}  // namespace portal
