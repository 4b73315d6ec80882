/*
 * Picks one reason for being offline and the words and controls that go with it.
 */
#include "session/OfflineReason.h"

namespace session {

OfflineReason ReasonOffline(bool proxyWantsPassword, bool behindCaptivePortal) {
    if (behindCaptivePortal) {
        return OfflineReason::CaptivePortal;
    }
    // Reached without a captive portal; when both flags are set, the proxy's wish is not reported.
    return proxyWantsPassword ? OfflineReason::ProxyPassword : OfflineReason::Unreachable;
}

OfflineWords WordsFor(OfflineReason reason) {
    switch (reason) {
        case OfflineReason::CaptivePortal:
            return {"当前网络需要登录",
                    "这个网络（例如酒店、车站或列车的网络）要先在浏览器中登录才能上网。登录后，"
                    "Orvix助手会自动连接。",
                    false, true};
        case OfflineReason::ProxyPassword:
            return {"代理服务器需要密码",
                    "代理服务器要求登录，但没有设置代理的用户名和密码。请在 Orvix.ini 的 [Proxy] "
                    "中填写 User 和 Password 后重试。",
                    true, false};
        case OfflineReason::Unreachable:
            // Leaves the switch for the general text below, which also serves a value outside the
            // enum.
            break;
    }
    return {"无法连接到服务器", "请检查网络连接。网络恢复后，Orvix助手会自动登录并打开页面。", true,
            false};
}

}  // namespace session
