#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// The n-th value of the writer helper; lengths vary so that writes straddle buffer sizes.
inline std::string WriterValue(unsigned long round) {
    return std::to_string(round) + ":" + std::string((round * 977) % 9000, 'x');
}

// The round that produced the value, if the value is one the helper writes.
inline std::optional<unsigned long> WriterRound(std::string_view value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    unsigned long round = 0;
    for (const char c : value.substr(0, colon)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        round = round * 10 + static_cast<unsigned long>(c - '0');
    }
    if (WriterValue(round) != value) {
        return std::nullopt;
    }
    return round;
}

}  // namespace testsupport
