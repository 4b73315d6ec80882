// The installer's two reports. The answers are taken by value: only success reaches the caller.
#include "api/CommonUtils.h"

bool CCommonUtils::InstallBox(std::string answer) {
    return Exchange(REQUEST_STAT, SignedQuery("stat.install", {}), answer);
}

bool CCommonUtils::UnInstallBox(const std::string& types, const std::string& reason,
                                std::string answer) {
    return Exchange(REQUEST_STAT,
                    SignedQuery("stat.uninstall", {{"reason", reason}, {"types", types}}), answer);
}
