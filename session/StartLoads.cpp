/*
 * Gives out StartContent once, when sign-in has settled and no dialog is open, whichever comes
 * last; later settlements give ServerList.
 */
#include "session/StartLoads.h"

namespace session {

StartLoads::Due StartLoads::SignInSettled() {
    if (started_) {
        return Due::ServerList;
    }
    settled_ = true;
    return TakeStart();
}

StartLoads::Due StartLoads::DialogOpen(bool open) {
    dialogOpen_ = open;
    return open ? Due::Nothing : TakeStart();
}

StartLoads::Due StartLoads::TakeStart() {
    if (!settled_ || dialogOpen_ || started_) {
        return Due::Nothing;
    }
    started_ = true;
    return Due::StartContent;
}

}  // namespace session
