#pragma once

// What the login and add-account dialog tests share: the shared reference portal reset for each
// case, a folder of the case's own with its Orvix.ini and token key, a recording host, and the
// dialog opened and active with its rows at hand.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

#include "RecordingHost.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/SignInKit.h"
#include "ui/account/CPasswordControl.h"
#include "ui/skin/CAccountsCtrl.h"
#include "ui/skin/CLabel.h"
#include "ui/skin/CSkinEdit.h"

template <typename Dialog>
class SignInDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::SignInPortal().Running());
        ASSERT_TRUE(testsupport::SignInPortal().Reset());
        api_.emplace("ORVIX_API_BASE", testsupport::SignInPortal().BaseUrl());
        requestsBefore_ = testsupport::SignInPortal().Requests().size();
    }

    void TearDown() override {
        dialog_.reset();
        api_.reset();
    }

    Dialog& Open() {
        dialog_ = std::make_unique<Dialog>(host_);
        dialog_->show();
        dialog_->activateWindow();  // there is no window manager to do it under Xvfb
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
        return *dialog_;
    }

    QLineEdit* NameField() const { return dialog_->AccountCombo()->Edit(); }
    QLineEdit* PasswordField() const { return dialog_->PasswordControl()->Edit(); }
    QCheckBox* Box(int id) const { return static_cast<QCheckBox*>(dialog_->Control(id)); }
    QString Status() const {
        return dialog_->StatusLine()->isVisible() ? dialog_->StatusLine()->text() : QString();
    }

    std::string name_;
    // The portal's requests before the case began.
    std::size_t requestsBefore_ = 0;
    testsupport::ConfigTestEnv env_;
    std::optional<testsupport::ScopedEnv> api_;
    RecordingHost host_;
    std::unique_ptr<Dialog> dialog_;
};
