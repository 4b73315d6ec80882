#pragma once

#include <functional>
#include <string>

namespace platform {

using UrlOpener = std::function<void(const std::string& url)>;

// Shows an address in the user's default browser, in the form BrowserAddress gives it; any other
// address opens nothing and is logged. Failures of the browser are not reported.
void OpenUrl(const std::string& url);

// Puts another opener in place (the window layer, or a test's recorder) and returns the one it
// replaced; an empty opener restores the default, which starts xdg-open. Openers only ever
// receive addresses that passed BrowserAddress.
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace platform
