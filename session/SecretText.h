#pragma once

#include <string>
#include <string_view>

namespace account {

// Overwrites memory that held a password, in a way the optimiser cannot drop.
void WipeMemory(void* data, std::size_t size);
void WipeString(std::string& text);

// A password on its way to the portal: move-only, wiped when it is replaced or destroyed, and
// never printed (it has no stream or conversion operators).
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string_view text) : text_(text) {}
    ~SecretText() { WipeString(text_); }

    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;

    const std::string& Reveal() const { return text_; }
    bool empty() const { return text_.empty(); }
    void Clear() { WipeString(text_); }

private:
    std::string text_;
};

}  // namespace account
