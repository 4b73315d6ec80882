/*
 * Keeps one process-wide source of machine facts behind a mutex, made at the first request, or at
 * the next one after null was set.
 */
#include "platform/MachineFacts.h"

#include <mutex>

namespace platform {
namespace {

std::mutex factsMutex;
std::shared_ptr<const MachineFacts> currentFacts;

}  // namespace

std::shared_ptr<const MachineFacts> Machine() {
    std::lock_guard lock(factsMutex);
    if (!currentFacts) {
        currentFacts = MakeLocalMachineFacts();
    }
    return currentFacts;
}

void SetMachineFacts(std::shared_ptr<const MachineFacts> facts) {
    std::lock_guard lock(factsMutex);
    currentFacts = std::move(facts);
}

}  // namespace platform
