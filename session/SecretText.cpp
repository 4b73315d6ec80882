#include "session/SecretText.h"

#include <openssl/crypto.h>

namespace account {

void WipeMemory(void* data, std::size_t size) {
    if (data != nullptr && size > 0) {
        OPENSSL_cleanse(data, size);
    }
}

// The whole capacity: a shorter text may have left older characters behind its end.
void WipeString(std::string& text) {
    text.resize(text.capacity());
    WipeMemory(text.data(), text.size());
    text.clear();
}

SecretText::SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) {
    WipeString(other.text_);
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        WipeString(text_);
        text_ = std::move(other.text_);
        WipeString(other.text_);
    }
    return *this;
}

}  // namespace account
