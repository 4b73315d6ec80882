#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The non-empty pieces of a "," separated list, in order.
std::vector<std::string> SplitSavedList(std::string_view value);

// The file's saved-account lists, both read whole; tokens turned back from their stored form.
struct SavedAccountLists {
    std::vector<std::string> names;
    std::vector<std::string> tokens;
};

SavedAccountLists ReadSavedAccountLists();

// The saved accounts as the main window keeps them: the current user first (also when empty),
// then the list pieces. The n-th name pairs with the n-th token only when both lists have the
// same number of pieces; otherwise only the current user's pair is known by name. A name keeps
// the first token it meets.
struct SavedAccounts {
    std::vector<std::string> savedNames;
    std::vector<std::string> savedTokens;
    std::map<std::string, std::string> tokenByName;
};

SavedAccounts PairSavedAccounts(const std::string& currentName, const std::string& currentToken,
                                const SavedAccountLists& lists);

// PairSavedAccounts over "currentUser", "currentUserssid" and the lists of Orvix.ini.
SavedAccounts ReadSavedAccounts();

}  // namespace app
