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
// Names one of several keys of a store; in a blob it follows the tag.
using KeyId = std::array<std::uint8_t, 8>;

// AES-256-GCM. Blob layout: tag, nonce, cipher text, authentication tag. The tag is
// authenticated too, so a blob cannot be relabelled as another scheme. Empty on failure.
std::optional<Blob> Seal(const Tag& tag, const Key& key, std::string_view token);

// Empty when the blob does not carry the tag or does not authenticate under the key.
std::optional<std::string> Open(const Tag& tag, const Key& key, std::span<const std::uint8_t> blob);

// Long enough for a blob and starting with the tag.
bool HasTag(const Tag& tag, std::span<const std::uint8_t> blob);

// The same with the key's id between the tag and the nonce, authenticated with the tag.
std::optional<Blob> SealWithId(const Tag& tag, const KeyId& id, const Key& key,
                               std::string_view token);
std::optional<std::string> OpenWithId(const Tag& tag, const Key& key,
                                      std::span<const std::uint8_t> blob);
// The id a blob of that tag names; empty when the blob is too short or has another tag.
std::optional<KeyId> IdOf(const Tag& tag, std::span<const std::uint8_t> blob);

}  // namespace platform::tokencipher
