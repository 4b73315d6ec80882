#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Bytes as hexadecimal text and back, as tokens on disk and signature files spell them.
namespace platform {

// Lower-case digits, two per byte.
std::string BytesToHex(const unsigned char* bytes, std::size_t length);

enum class HexCase { Any, LowerOnly };

// Two digits per byte; nullopt for an odd length, a non-digit, or (LowerOnly) an upper-case digit,
// where only the canonical spelling is accepted.
std::optional<std::string> HexToBytes(std::string_view hex, HexCase digits = HexCase::Any);

}  // namespace platform
