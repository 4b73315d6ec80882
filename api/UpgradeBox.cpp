/*
 * Sends the signed stat.update query; true needs a non-empty answer.
 */
#include "api/CommonUtils.h"

bool CCommonUtils::UpgradeBox(const std::string& version, std::string& answer) {
    return Exchange(REQUEST_STAT, SignedQuery("stat.update", {{"version", version}}), answer);
}
