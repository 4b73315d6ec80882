#include "api/CommonUtils.h"
#include "api/Settings.h"

// The library joins the values first and drops trailing white space once, at the very end: white
// space that ends an inner value stays signed. The portal expects exactly that from installers.
std::string CCommonUtils::MakeSign(api::ParamMap& params) {
    return api::SignTrimmingJoined(params, api::SignKey());
}
