#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "api/CommonUtils.h"
#include "tests/support/FakeMachine.h"
#include "tests/support/PortalProcess.h"
#include "tests/support/ScopedEnv.h"

// A reference portal with its own signing key, the client pointed at it, a fake machine, and the
// debug output captured.
class ApiTest : public ::testing::Test {
protected:
    static constexpr char kSignKey[] = "Test.Key-0123456789";

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The request log entry of the newest request, and its query split into fields.
    static Json::Value LastRequest();
    static std::vector<std::pair<std::string, std::string>> LastFields();
    static std::vector<std::string> Names(const std::vector<std::pair<std::string, std::string>>&);

    static testsupport::PortalProcess* portal;
    std::optional<testsupport::ScopedEnv> apiBase;
    std::optional<testsupport::ScopedEnv> signKey;
    std::vector<std::string> debugLines;
};
