// GoogleTest with a QApplication: offscreen unless a platform is chosen (QT_QPA_PLATFORM=xcb
// under Xvfb drives the same tests through real X windows). The web engine draws without a GPU,
// and runs without its sandbox as root, where it refuses to start with it. The accounts' browser
// sessions and the kept pictures go to folders of the run, never the user's, and the engine trusts
// the run's certificate authority through the home folder's NSS database.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/TestAuthority.h"
#include "ui/base/BackgroundWork.h"
#include "ui/web/WebSchemes.h"

namespace {

// Files a case's sign-ins write on workers are written before the next case (or the program's
// end) takes the folder away.
class OrderedWritesEnd : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        EXPECT_TRUE(QTest::qWaitFor(uibase::OrderedJobsEnded, 60000)) << "a write still waits";
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }
    if (getuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    testsupport::TrustTestAuthority();
    const QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toLocal8Bit());
    RegisterWebSchemes();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new OrderedWritesEnd);
    return RUN_ALL_TESTS();
}
