/*
 * Opens libcurl with dlopen, fills a table of function pointers from it and runs its global
 * initialisation. LoadCurlLibrary does all of this or returns null: a unique_ptr owns the
 * half-filled table meanwhile, and its destructor closes the module on the failing paths. Curl
 * runs the loader once and shares the resulting table with the whole process. The pointers are
 * good only as long as the table that holds them lives.
 */
#include "api/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/DebugLog.h"

namespace api {
namespace {

constexpr char kCurlLibraryName[] = "libcurl.so.4";

// The pointer type is deduced from the table's field, and nothing checks it against the symbol, so
// name and field must belong to the same function.
template <typename Function>
bool Resolve(void* module, const char* symbol, Function& function) {
    function = reinterpret_cast<Function>(dlsym(module, symbol));
    return function != nullptr;
}

}  // namespace

CurlLibrary::~CurlLibrary() {
    if (module != nullptr) {
        dlclose(module);
    }
}

std::unique_ptr<CurlLibrary> LoadCurlLibrary(const char* name) {
    auto curl = std::make_unique<CurlLibrary>();
    // RTLD_NOW makes unresolved dependencies fail here and not in the middle of a request;
    // RTLD_LOCAL keeps the symbols out of the lookups of libraries loaded later.
    curl->module = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (curl->module == nullptr) {
        const char* reason = dlerror();
        platform::DebugOutput("orvix.api", std::string("cannot load ") + name + ": " +
                                               (reason != nullptr ? reason : "unknown error"));
        return nullptr;
    }
    const char* missing = nullptr;
    auto need = [&](const char* symbol, auto& function) {
        // After the first missing symbol the rest are skipped and stay null, which is harmless
        // because the table is then discarded.
        if (missing == nullptr && !Resolve(curl->module, symbol, function)) {
            missing = symbol;
        }
    };
    need("curl_global_init", curl->globalInit);
    need("curl_easy_init", curl->easyInit);
    need("curl_easy_reset", curl->easyReset);
    need("curl_easy_setopt", curl->easySetopt);
    need("curl_easy_perform", curl->easyPerform);
    need("curl_easy_getinfo", curl->easyGetinfo);
    need("curl_easy_cleanup", curl->easyCleanup);
    need("curl_easy_strerror", curl->easyStrerror);
    need("curl_slist_append", curl->slistAppend);
    need("curl_slist_free_all", curl->slistFreeAll);
    if (missing != nullptr) {
        platform::DebugOutput("orvix.api", std::string(name) + " lacks " + missing);
        return nullptr;
    }
    const CURLcode code = curl->globalInit(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        platform::DebugOutput("orvix.api", std::string(name) + ": curl_global_init failed: " +
                                               curl->easyStrerror(code));
        return nullptr;
    }
    return curl;
}

const CurlLibrary* Curl() {
    static const CurlLibrary* process = nullptr;
    static std::once_flag once;
    // Giving up ownership keeps the destructor, and its dlclose, from ever running. A null result
    // is kept too, so a failed load is not tried again in this process.
    std::call_once(once, [] { process = LoadCurlLibrary(kCurlLibraryName).release(); });
    return process;
}

}  // namespace api
