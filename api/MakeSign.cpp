#include "api/CommonUtils.h"
#include "api/Settings.h"

// The launcher drops the trailing white space of every value before it signs.
std::string CCommonUtils::MakeSign(api::ParamMap& params) {
    return api::SignTrimmingEachValue(params, api::SignKey());
}
