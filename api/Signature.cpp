/*
 * Joins a request's values in map order, appends the key and hashes the result; the field names
 * set the order but are not hashed. The two signing functions differ only in when they trim: "a "
 * and "b" give "ab" in the first and "a b" in the second, before the key. A failed digest leaves
 * the signature empty.
 */
#include "api/Signature.h"

#include <openssl/evp.h>

#include <memory>

namespace api {
namespace {

bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void TrimTrailingSpace(std::string& text) {
    while (!text.empty() && IsTrailingSpace(text.back())) {
        text.pop_back();
    }
}

// Fetched once: an implicit fetch by name on every digest cost about a third of a signature.
const EVP_MD* Md5() {
    static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md5;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const EVP_MD* md5 = Md5();
    if (md5 == nullptr ||
        EVP_Digest(bytes.data(), bytes.size(), digest, &length, md5, nullptr) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

std::string SignTrimmingEachValue(const ParamMap& params, std::string_view signKey) {
    std::string text;
    for (const auto& [name, value] : params) {
        text += value;
        // Trimming the whole text equals trimming this value, as what stood before it was already
        // trimmed; a blank value adds nothing.
        TrimTrailingSpace(text);
    }
    text += signKey;
    return Md5Hex(text);
}

std::string SignTrimmingJoined(const ParamMap& params, std::string_view signKey) {
    std::string text;
    for (const auto& [name, value] : params) {
        text += value;
    }
    TrimTrailingSpace(text);
    // Appended after the trim, so the key keeps its own trailing blanks.
    text += signKey;
    return Md5Hex(text);
}

}  // namespace api
