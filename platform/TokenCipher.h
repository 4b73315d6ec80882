#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/TokenProtector.h"

namespace platform::tokencipher {

using Key = std::array<std::uint8_t, 32>;
// Two bytes at the front of every blob naming the scheme, and with it where its key lives.
using Tag = std::array<std::uint8_t, 2>;

// AES-256-GCM. Blob layout: tag, nonce, cipher text, authentication tag. The tag is
// authenticated too, so a blob cannot be relabelled as another scheme. Empty on failure.
std::optional<Blob> Seal(const Tag& tag, const Key& key, std::string_view token);

// Empty when the blob does not carry the tag or does not authenticate under the key.
std::optional<std::string> Open(const Tag& tag, const Key& key, std::span<const std::uint8_t> blob);

// Long enough for a blob and starting with the tag.
bool HasTag(const Tag& tag, std::span<const std::uint8_t> blob);

}  // namespace platform::tokencipher
