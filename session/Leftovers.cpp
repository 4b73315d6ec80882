/*
 * Clears temporary files out of the folders the launcher writes to. Each folder is searched with
 * the prefix of the code that writes there: staged files beside the programs and pictures, and
 * separate prefixes for the settings and the key file. A new kind of temporary file needs its own
 * call here.
 */
#include "session/Leftovers.h"

#include <string>

#include "config/AtomicFile.h"
#include "config/ConfigFile.h"
#include "platform/DebugLog.h"
#include "platform/KeyFile.h"
#include "platform/Temporaries.h"
#include "platform/TokenProtector.h"
#include "session/DownloadImage.h"
#include "session/StagedFile.h"
#include "session/UpgradeCheck.h"

namespace session {

void RemoveLeftovers(const std::filesystem::path& programFile) {
    const std::filesystem::path config = app::ConfigFilePath();
    const std::filesystem::path key = platform::DefaultKeyFilePath();
    int removed = platform::RemoveTemporaries(VersionFolder(programFile), kStagedPrefix) +
                  platform::RemoveTemporaries(PictureCacheFolder(), kStagedPrefix);
    // An empty path has no parent folder to search, so the settings and the key file are each
    // skipped when their path is not known.
    if (!config.empty()) {
        removed += platform::RemoveTemporaries(config.parent_path(), app::TemporaryPrefix(config));
    }
    if (!key.empty()) {
        removed +=
            platform::RemoveTemporaries(key.parent_path(), platform::keyfile::kTemporaryPrefix);
    }
    if (removed > 0) {
        platform::DebugOutput("orvix.files", "removed " + std::to_string(removed) +
                                                 " file(s) left half-written by an earlier run");
    }
}

}  // namespace session
