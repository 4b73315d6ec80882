/*
 * Spawns a program in a new process group from null-terminated pointer arrays.
 */
#include "tests/support/GroupSpawn.h"

#include <spawn.h>

namespace testsupport {

namespace {

// The pointers lead into the texts, which must outlive them unchanged.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

pid_t SpawnGroup(std::vector<std::string> args, std::vector<std::string> env) {
    std::vector<char*> argv = NullTerminated(args);
    std::vector<char*> envp = NullTerminated(env);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id, so kill with -pid reaches the whole group.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data()) != 0) {
        // A failed spawn may leave pid undefined.
        pid = 0;
    }
    posix_spawnattr_destroy(&attributes);
    return pid;
}

}  // namespace testsupport
