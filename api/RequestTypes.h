#pragma once

// Tags each exchange with the operation that speaks; the portal's numbering, gaps included.
enum REQUEST_TYPE : int {
    REQUEST_LOGIN = 0,
    REQUEST_REGISTER = 1,
    REQUEST_USER_EXIST = 2,
    REQUEST_PRIVILEGE_ICONS = 3,
    REQUEST_USER_INFO = 4,
    REQUEST_USER_SIGN = 5,
    REQUEST_ONLINE_TIME = 6,
    REQUEST_ADD_GAME_SERVER = 7,
    REQUEST_PLAY_GAME = 8,
    REQUEST_PLAYED_SERVERS = 9,  // the game list shares this value
    REQUEST_SERVER_LIST = 11,
    REQUEST_CONFIG = 12,
    REQUEST_ADS = 13,
    REQUEST_REMIND = 14,
    REQUEST_CLOSE = 15,
    REQUEST_STAT = 17,  // start, install, uninstall and upgrade reports
};

// The portal's configured account and service pages. A fixed underlying type, because callers
// and tests hand over numbers outside the table, which must read as "no such page".
enum URL_TYPE : int {
    URL_FIND_PWD = 1,
    URL_CHANGE_PWD = 2,
    URL_CHANGE_FACE_LOG = 3,
    URL_PRIVILE_HELP = 4,
    URL_EXCHANGE = 5,
    URL_PAY = 6,
    URL_BBS = 7,
};
