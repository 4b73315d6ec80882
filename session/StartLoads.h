#pragma once

// When the start asks for what fills the window around the page: the server list, the first
// notice poll and, on a start that ends signed out, the ads. That happens once a run, when the
// question of who is signed in has settled: the automatic sign-in has answered (or there is
// none) and no account dialog is open, since a sign-in by the player may still change the
// account. The window then asks for whoever is signed in by that time.
namespace session {

class StartLoads {
public:
    enum class Due {
        Nothing,
        StartContent,  // the server list, the notice poll and (signed out) the ads
        ServerList,    // a reconnection: the list again, never the notices or the ads
    };

    // The automatic sign-in has answered, or the start has none. A reconnection settles the
    // question again.
    Due SignInSettled();
    // An account dialog opened, or the open one closed.
    Due DialogOpen(bool open);

private:
    Due TakeStart();

    bool settled_ = false;
    bool dialogOpen_ = false;
    bool started_ = false;
};

}  // namespace session
