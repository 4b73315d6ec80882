/*
 * Turns the period, or a hold, into a wait with a random part.
 */
#include "session/PollSchedule.h"

namespace session {

int PollSchedule::NextDelayMs() {
    return periodMs_ - Offset() + jitter_.UpTo(2 * Offset());
}

int PollSchedule::HeldDelayMs(std::chrono::milliseconds held) {
    return HeldMs(held) + jitter_.UpTo(Offset());
}

}  // namespace session
