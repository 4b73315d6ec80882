// What requests say of the machine: the primary screen's size as the toolkit knows it, and the
// same adapter text as a fresh scan.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "api/CommonUtils.h"
#include "api/MachineText.h"
#include "app/PrimaryScreen.h"
#include "platform/MachineFacts.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/QueryFields.h"
#include "tests/support/ScopedEnv.h"

namespace {

std::string FieldOf(const Json::Value& request, const char* name) {
    return testsupport::Field(testsupport::ParseQuery(request["query"].asString()), name)
        .value_or("<missing>");
}

TEST(ScreenFacts, RequestsCarryThePrimaryScreenAndTheAdapterOfAFreshScan) {
    testsupport::PortalProcess portal;
    ASSERT_TRUE(portal.Running());
    testsupport::ScopedEnv base("ORVIX_API_BASE", portal.BaseUrl());
    platform::SetMachineFacts(nullptr);
    FollowPrimaryScreen();

    std::string answer;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(CCommonUtils::StartBox(answer));
    }
    // On a real display the toolkit's primary screen; offscreen, what the display says by itself
    // (0*0 without one).
    const QScreen* primary = QGuiApplication::primaryScreen();
    const std::string ratio = QGuiApplication::platformName() == QLatin1String("offscreen")
                                  ? api::FormatRatio(platform::QueryX11PrimaryScreen())
                                  : std::to_string(primary->size().width()) + "*" +
                                        std::to_string(primary->size().height());
    const std::string uuid = api::FormatMacAddress(platform::ReadNetAdapters("/sys/class/net"));
    for (const Json::Value& request : portal.Requests()) {
        EXPECT_EQ(FieldOf(request, "ratio"), ratio);
        EXPECT_EQ(FieldOf(request, "uuid"), uuid);
        EXPECT_TRUE(request["sign_ok"].asBool());
    }
    platform::SetPrimaryScreenSize(std::nullopt);
}

}  // namespace
