#pragma once

#include <string>
#include <string_view>

namespace app {

// ORVIX_DISABLE_GPU: a graphics driver that leaves the page black or frozen (seen under XWayland)
// is kept out of the engine. True for a value such as "1", "true", "yes" or "on".
bool GpuTurnedOff(const char* variable);

// The engine's command line flags (QTWEBENGINE_CHROMIUM_FLAGS) with hardware acceleration turned
// off: the flags already there are kept, and what is there already is not added twice.
std::string FlagsWithoutGpu(std::string_view flags);

// Reads ORVIX_DISABLE_GPU and adds the flags before the engine starts; true when it did.
bool ApplyGpuChoice();

}  // namespace app
