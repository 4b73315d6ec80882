// The page trusts what the system's store trusts, as the web API does: here the run's authority
// is the system's (SSL_CERT_FILE) and the engine's NSS database is empty, so the engine knows it
// only through the system's store; an authority neither knows is refused by both.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebEnginePage>

#include "api/CommonUtils.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"
#include "ui/web/CExplorer.h"
#include "ui/web/CImpIDispatch.h"

namespace {

bool PageLoads(const testsupport::PortalProcess& portal) {
    CImpIDispatch dispatch;
    CExplorer view(&dispatch, nullptr);
    view.resize(320, 240);
    view.show();
    QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
    view.Navigate(QString::fromStdString(portal.Origin() + "/downloads/bridge.html"));
    return finished.wait(20000) && finished.first().first().toBool();
}

// One case per process (CTest runs each alone): the engine reads NSS's database once, at its
// first certificate, under the HOME of that moment.
TEST(SystemStoreTest, PageAndApiTrustTheSystemsAuthorityAndRefuseAStranger) {
    const testsupport::TempFolder emptyHome("orvix-home");
    const testsupport::ScopedEnv home("HOME", emptyHome.path().string());
    const testsupport::PortalProcess trusted("", {"--files", ORVIX_WEB_TEST_PAGES});
    const testsupport::PortalProcess stranger("", {"--files", ORVIX_WEB_TEST_PAGES},
                                              testsupport::PortalTransport::UntrustedTls);
    ASSERT_TRUE(trusted.Running() && stranger.Running());
    std::string answer;
    {
        const testsupport::ScopedEnv base("ORVIX_API_BASE", trusted.BaseUrl());
        EXPECT_TRUE(CCommonUtils::StartBox(answer));
        EXPECT_TRUE(PageLoads(trusted));
    }
    const testsupport::ScopedEnv base("ORVIX_API_BASE", stranger.BaseUrl());
    EXPECT_FALSE(CCommonUtils::StartBox(answer));
    EXPECT_FALSE(PageLoads(stranger));
    EXPECT_TRUE(stranger.Requests().empty()) << "nothing got past the handshake";
}

}  // namespace
