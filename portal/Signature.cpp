/*
 * Builds MD5 signatures over a request's query values and tells which of two trimming rules
 * reproduces the signature the request carries. Both builders take the values from SignedValues,
 * join them without names or separators, append the key and hash the text. They differ only in
 * when trailing white space is cut, so CheckSignature has to compute both before it can name the
 * match.
 */
#include "portal/Signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <vector>

namespace portal {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

void TrimTrailingWhiteSpace(std::string& text) {
    // For text that is all white space the search gives npos and everything is erased; "ab \n"
    // gives 1, so erasing starts at 2.
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    text.erase(last == std::string::npos ? 0 : last + 1);
}

// Values of every field but "sign", ordered by name; std::string compares bytes as unsigned.
std::vector<const std::string*> SignedValues(const QueryFields& fields) {
    // Pointers to the entries are sorted and returned, not copies, so the result is usable only as
    // long as those entries exist.
    std::vector<const QueryFields::Field*> ordered;
    for (const auto& field : fields.All()) {
        if (field.first != "sign") {
            ordered.push_back(&field);
        }
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    std::vector<const std::string*> values;
    for (const auto* field : ordered) {
        values.push_back(&field->second);
    }
    return values;
}

bool SameText(const std::string& a, const std::string& b) {
    // CRYPTO_memcmp reads the same count of bytes from both sides, so the sizes must be compared
    // first; its time does not depend on where the bytes differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

const char* SignVariantName(SignVariant variant) {
    switch (variant) {
        case SignVariant::Each:
            return "each";
        case SignVariant::Joined:
            return "joined";
        case SignVariant::Both:
            return "both";
        case SignVariant::None:
            break;
    }
    return "none";
}

std::string Md5Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        // An empty result means that the digest could not be computed.
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

std::string SignEach(const QueryFields& fields, std::string_view key) {
    std::string text;
    for (const std::string* value : SignedValues(fields)) {
        text += *value;
        // The whole text so far is trimmed, not just the new value: "a " and "b" give "ab" here
        // but "a b" in SignJoined.
        TrimTrailingWhiteSpace(text);
    }
    text += key;
    return Md5Hex(text);
}

std::string SignJoined(const QueryFields& fields, std::string_view key) {
    std::string text;
    for (const std::string* value : SignedValues(fields)) {
        text += *value;
    }
    TrimTrailingWhiteSpace(text);
    // The key goes on after the trimming, so white space at its own end still counts.
    text += key;
    return Md5Hex(text);
}

SignVariant CheckSignature(const QueryFields& fields, std::string_view key) {
    const auto sign = fields.Find("sign");
    if (!sign) {
        return SignVariant::None;
    }
    const bool each = SameText(*sign, SignEach(fields, key));
    const bool joined = SameText(*sign, SignJoined(fields, key));
    if (each && joined) {
        return SignVariant::Both;
    }
    if (each) {
        return SignVariant::Each;
    }
    return joined ? SignVariant::Joined : SignVariant::None;
}

}  // namespace portal
