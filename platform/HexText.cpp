/*
 * Converts bytes to hexadecimal digits and back; the decoder takes each digit through one helper,
 * whose -1 for an unacceptable character makes it reject the whole text.
 */
#include "platform/HexText.h"

namespace platform {
namespace {

int DigitValue(char c, HexCase digits) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F' && digits == HexCase::Any) {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string BytesToHex(const unsigned char* bytes, std::size_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        // The high half goes first, so the byte 0x4F becomes "4f".
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 0xF]);
    }
    return hex;
}

std::optional<std::string> HexToBytes(std::string_view hex, HexCase digits) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    // The even length checked above keeps i + 1 inside the text; an empty text gives empty bytes,
    // not nullopt.
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = DigitValue(hex[i], digits);
        const int low = DigitValue(hex[i + 1], digits);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For "4f", 4 << 4 | 15 is 79, the byte 0x4F again.
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

}  // namespace platform
