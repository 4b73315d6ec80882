#pragma once

#include <QString>
#include <string>

class QWebEngineProfile;

// The browser session of each account: one account's cookies, local storage and cache stay in a
// folder of its own that only the user can open, so one player's page state never shows for
// another; pages without an account keep nothing. The profiles belong to the application and live
// until it ends, so every page goes before its profile, and a folder never has two profiles in
// one run (the engine locks its storage).
namespace webprofiles {

// The account's profile, made on first use; the empty name gives the one that keeps nothing,
// and so does an account whose folder cannot be made private.
QWebEngineProfile* ForAccount(const std::string& account);

// Where the account's profile keeps its files: under the user's data folder, named by a digest so
// the folder name gives no account name away.
QString AccountFolder(const std::string& account);

}  // namespace webprofiles
