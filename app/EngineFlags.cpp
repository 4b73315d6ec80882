/*
 * Turns a yes-like environment variable into two extra engine flags and writes the longer list
 * back into this process's environment.
 */
#include "app/EngineFlags.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace app {
namespace {

constexpr std::array<std::string_view, 2> kGpuOff = {"--disable-gpu", "--disable-gpu-compositing"};

// Finds whole words between spaces only. In "--disable-gpu-compositing" the search for
// "--disable-gpu" matches at 0, but the next character is '-', so it goes on from position 1 and
// ends false.
bool HasFlag(std::string_view flags, std::string_view flag) {
    for (std::size_t at = flags.find(flag); at != std::string_view::npos;
         at = flags.find(flag, at + 1)) {
        const std::size_t end = at + flag.size();
        if ((at == 0 || flags[at - 1] == ' ') && (end == flags.size() || flags[end] == ' ')) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool GpuTurnedOff(const char* variable) {
    if (variable == nullptr) {
        return false;
    }
    std::string value(variable);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char may hold.
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

std::string FlagsWithoutGpu(std::string_view flags) {
    std::string result(flags);
    for (const std::string_view flag : kGpuOff) {
        if (!HasFlag(result, flag)) {
            if (!result.empty() && result.back() != ' ') {
                result += ' ';
            }
            result += flag;
        }
    }
    return result;
}

bool ApplyGpuChoice() {
    if (!GpuTurnedOff(std::getenv("ORVIX_DISABLE_GPU"))) {
        return false;
    }
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // setenv copies the text, so the temporary string may go; the 1 replaces an existing value.
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", FlagsWithoutGpu(flags ? flags : "").c_str(), 1);
    return true;
}

}  // namespace app
