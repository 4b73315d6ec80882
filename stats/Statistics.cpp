/*
 * Maps the installer's kind number to one of two report calls and keeps exceptions from crossing
 * the C interface.
 */
#include "stats/Statistics.h"

#include <string>

#include "api/CommonUtils.h"

namespace {

constexpr int kInstalled = 0;
constexpr int kUninstalled = 1;

// Building a std::string from a null pointer is undefined, so null is replaced first.
std::string TextOrEmpty(const char* text) {
    return text != nullptr ? text : std::string();
}

}  // namespace

extern "C" void Statistics(int kind, const char* types, const char* reason) {
    // Nothing may escape into the installer, whatever happens inside.
    try {
        if (kind == kInstalled) {
            CCommonUtils::InstallBox(std::string());
        } else if (kind == kUninstalled) {
            CCommonUtils::UnInstallBox(TextOrEmpty(types), TextOrEmpty(reason), std::string());
        }
    } catch (...) {
    }
}
