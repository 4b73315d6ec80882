#pragma once

#include <curl/curl.h>

#include <memory>

namespace api {

// The libcurl functions the client calls, resolved at run time: the launcher maps libcurl and its
// long chain of dependencies only when its first request needs them, on that request's thread.
struct CurlLibrary {
    CurlLibrary() = default;
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
    ~CurlLibrary();

    void* module = nullptr;
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_reset) easyReset = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_perform) easyPerform = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_slist_append) slistAppend = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;
};

// The process's libcurl, loaded and initialised by the first caller on any thread; later callers
// wait for that and share it. Null when it cannot be loaded (said once on the debug output); it is
// never unloaded, as handles kept by threads may outlive any owner.
const CurlLibrary* Curl();

// Loads the shared library `name`, resolves the functions and initialises libcurl. Null, after one
// debug line naming the library and what is missing, when any of that fails.
std::unique_ptr<CurlLibrary> LoadCurlLibrary(const char* name);

}  // namespace api
