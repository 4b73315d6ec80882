// A portal reached only over IPv6: the reference portal on [::1] for the web API, a picture and
// the page.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebEnginePage>

#include "api/CommonUtils.h"
#include "api/HttpClient.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "ui/web/CExplorer.h"
#include "ui/web/CImpIDispatch.h"

namespace {

// Takes the IPv6 literal through both network stacks, first the API client and then the web
// engine. When the portal does not come up on ::1, the test is skipped rather than failed.
TEST(Ipv6Test, ApiPictureAndPageOverIpv6Loopback) {
    const testsupport::PortalProcess portal("", {"--host", "::1", "--files", ORVIX_WEB_TEST_PAGES});
    if (!portal.Running()) {
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    }
    // rfind with position 0 can match only at the start, so 0 means the prefix is there. The
    // brackets keep the address's colons apart from the one before the port.
    ASSERT_EQ(portal.BaseUrl().rfind("https://[::1]:", 0), 0u) << portal.BaseUrl();
    const testsupport::ScopedEnv base("ORVIX_API_BASE", portal.BaseUrl());
    std::string answer;
    EXPECT_TRUE(CCommonUtils::StartBox(answer));

    std::string picture;
    const api::HttpResponse response =
        api::HttpGet(portal.Origin() + "/img/avatar_1.png", {}, [&picture](std::string_view chunk) {
            picture.append(chunk);
            return true;
        });
    EXPECT_TRUE(response.complete && response.status == 200) << response.error;
    // The hex escape ends at P, which is no hex digit, so the literal is the four bytes that open
    // a PNG signature.
    EXPECT_TRUE(picture.starts_with("\x89PNG"));

    CImpIDispatch dispatch;
    CExplorer view(&dispatch, nullptr);
    view.resize(320, 240);
    view.show();
    // The spy is attached before Navigate so that the signal cannot be missed.
    QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
    view.Navigate(QString::fromStdString(portal.Origin() + "/downloads/bridge.html"));
    ASSERT_TRUE(finished.wait(20000));
    // loadFinished also fires for a failed load; its bool argument tells the two apart.
    EXPECT_TRUE(finished.first().first().toBool());
}

}  // namespace
