#pragma once

namespace platform {

// With ORVIX_TRACE_STARTUP set, prints "orvix.startup: <step> <ms since the Unix epoch>" to stderr,
// so that the start-up benchmark can show where the time goes. Nothing otherwise.
void StartupMark(const char* step);

}  // namespace platform
