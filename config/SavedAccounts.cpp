/*
 * Builds the saved accounts from two separate comma lists, names and tokens, and the current
 * user's own pair. ReadSavedAccounts fetches the parts; PairSavedAccounts reads nothing itself and
 * matches them by position.
 */
#include "config/SavedAccounts.h"

#include "config/ConfigFile.h"
#include "config/TokenText.h"

namespace app {

std::vector<std::string> SplitSavedList(std::string_view value) {
    std::vector<std::string> pieces;
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        // Without a comma, npos as the length takes the rest of the text.
        const std::string_view piece = value.substr(0, comma);
        if (!piece.empty()) {
            pieces.emplace_back(piece);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        value.remove_prefix(comma + 1);
    }
    return pieces;
}

SavedAccountLists ReadSavedAccountLists() {
    SavedAccountLists lists;
    lists.names = SplitSavedList(ReadConfigText(kUserInfoSection, kSavedNamesKey));
    // Split first and opened after: the stored form holds no comma, while an opened token might.
    for (const std::string& stored :
         SplitSavedList(ReadConfigText(kUserInfoSection, kSavedTokensKey))) {
        lists.tokens.push_back(UnprotectToken(stored));
    }
    return lists;
}

SavedAccounts PairSavedAccounts(const std::string& currentName, const std::string& currentToken,
                                const SavedAccountLists& lists) {
    SavedAccounts accounts;
    accounts.savedNames.push_back(currentName);
    accounts.savedTokens.push_back(currentToken);
    // Goes in before the list pairs: emplace leaves an existing key alone, so the current user's
    // token wins over a list entry of the same name.
    accounts.tokenByName.emplace(currentName, currentToken);
    accounts.savedNames.insert(accounts.savedNames.end(), lists.names.begin(), lists.names.end());
    accounts.savedTokens.insert(accounts.savedTokens.end(), lists.tokens.begin(),
                                lists.tokens.end());
    // With 3 names and 2 tokens it is unknown which token is absent, so no pair is made.
    if (lists.names.size() != lists.tokens.size()) {
        return accounts;
    }
    for (std::size_t i = 0; i < lists.names.size(); ++i) {
        accounts.tokenByName.emplace(lists.names[i], lists.tokens[i]);
    }
    return accounts;
}

SavedAccounts ReadSavedAccounts() {
    return PairSavedAccounts(ReadConfigString(kUserInfoSection, kCurrentUserKey),
                             ReadConfigToken(kUserInfoSection, kCurrentUserTokenKey),
                             ReadSavedAccountLists());
}

}  // namespace app
