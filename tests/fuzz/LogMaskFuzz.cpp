// The log's masking on arbitrary text (a page's console line, an engine message): never a crash,
// a masked line stays as it is when masked again, and a token after "&ssid=" never shows, whatever
// surrounds it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/LogMask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string masked = platform::MaskSecrets(text);
    if (platform::MaskSecrets(masked) != masked) {
        std::abort();
    }
    const std::size_t half = text.size() / 2;
    const std::string carrier =
        std::string(text.substr(0, half)) + "&ssid=Zq7Tok3nXv&" + std::string(text.substr(half));
    if (platform::MaskSecrets(carrier).find("Zq7Tok3nXv") != std::string::npos) {
        std::abort();
    }
    return 0;
}
