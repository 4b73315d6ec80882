#pragma once

#include <string>

// Which part of the main window a command id belongs to, before the buttons' own handlers.
namespace maincommands {

enum class Kind {
    AccountMenuItem,  // 20, 30, … 90: handled here, nothing else runs
    SwitchAccount,    // 100 + position of a saved name
    ServerLine,       // 200 ... 399: the buttons of the server list
    HideToTray,       // 1000
    Privilege,        // 2000 ... 2005
    Button,           // everything else: the window's own buttons
};

struct Route {
    Kind kind;
    int index;  // position within its range (the account, the line, the icon)
};

Route RouteCommand(int id, int savedNameCount);

// The points help page of the forum (the header's "(?)").
std::string PointsHelpAddress();

}  // namespace maincommands
