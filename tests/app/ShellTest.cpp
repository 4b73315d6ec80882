// One launcher per user, and the pending update: handed over at start, recorded at exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <thread>

#include "app/COrvixApp.h"
#include "app/SingleInstance.h"
#include "app/UpdateHandOff.h"
#include "config/ConfigFile.h"
#include "tests/support/ConfigTestEnv.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Points the runtime folder at a fresh one for each case. The members depend on their order: the
// variable and the path are both made from the folder declared first.
class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir runtime;  // private to the user, as a runtime folder is
    testsupport::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path().toStdString()};
    std::filesystem::path folder{runtime.path().toStdString()};
};

TEST_F(SingleInstanceTest, ASecondStartShowsTheFirstAndEnds) {
    SingleInstance first(QStringLiteral("orvix-test-one"));
    ASSERT_TRUE(first.Claim());
    EXPECT_TRUE(std::filesystem::exists(folder / "orvix-test-one.lock"));
    EXPECT_TRUE(std::filesystem::is_socket(folder / "orvix-test-one"))
        << "the socket lies beside the lock";

    // The spy has to exist before the second start, or the signal could pass unrecorded.
    QSignalSpy shown(&first, &SingleInstance::ShowRequested);
    // Stays -1 if the thread never gets its answer, which tells that apart from a refused claim
    // (0) and a granted one (1).
    std::atomic<int> second{-1};
    std::thread start([&second] {
        SingleInstance again(QStringLiteral("orvix-test-one"));
        second = again.Claim() ? 1 : 0;
    });
    // Waiting runs this thread's event loop, which lets the first instance take the request while
    // the second is still inside Claim. Joining first would leave that loop idle.
    EXPECT_TRUE(shown.wait(10000));
    start.join();
    EXPECT_EQ(second, 0);
}

// Only a running launcher may end a start; a lock that cannot be had for another reason is
// reported and the launcher runs.
TEST_F(SingleInstanceTest, ALockThatIsNoLauncherDoesNotEndTheStart) {
    // A directory under the lock's name makes locking fail although no launcher holds it.
    std::filesystem::create_directory(folder / "orvix-test-two.lock");
    SingleInstance instance(QStringLiteral("orvix-test-two"));
    testing::internal::CaptureStderr();
    const bool runs = instance.Claim();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(runs);
    EXPECT_NE(reported.find("orvix-test-two.lock"), std::string::npos) << reported;
}

TEST_F(SingleInstanceTest, ARuntimeFolderOthersCanWriteIsNotUsed) {
    // Opens the folder to everybody. UserFolder must then turn to one below the temporary path
    // that only its owner can enter.
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    const QString own = SingleInstance::UserFolder();
    EXPECT_NE(own, runtime.path());
    EXPECT_TRUE(own.startsWith(QDir::tempPath())) << own.toStdString();
    EXPECT_EQ(std::filesystem::status(own.toStdString()).permissions(),
              std::filesystem::perms::owner_all);
}

// Any flag but 0 counts as pending, -3 included. The program's name is compared whole and without
// regard to case, so Orvix_bak, the name UpdateCopyPath gives the copy, does not hand over again.
TEST(UpdateHandOff, OnlyTheRegularProgramHandsAPendingUpdateOver) {
    struct Case {
        int flag;
        const char* program;
        bool handsOver;
    };
    const Case cases[] = {
        {1, "Orvix", true},  {1, "ORVIX", true},      {-3, "orvix", true},
        {0, "Orvix", false}, {1, "Orvix_bak", false}, {1, "Orvix.sh", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShouldHandOverUpdate(c.flag, c.program), c.handsOver)
            << c.flag << " " << c.program;
    }
    EXPECT_FALSE(ShouldHandOverUpdate(1, "Orvix", platform::InstallKind::Package))
        << "the package manager updates a package install";
    EXPECT_EQ(UpdateCopyPath("/opt/orvix"), "/opt/orvix/Orvix_bak");
}

TEST(COrvixApp, APendingUpdateIsRecordedAtExitBeforeItsBox) {
    testsupport::ConfigTestEnv env;
    {
        COrvixApp quiet;
        EXPECT_EQ(quiet.ExitInstance(), 0);
        EXPECT_FALSE(std::filesystem::exists(env.configFile())) << "nothing pending, no file";
    }
    COrvixApp app;
    app.pendingUpdate = true;
    QString shown;
    QTimer watcher;
    // ExitInstance blocks in the box's own event loop, so the box can only be examined and closed
    // from a timer started beforehand.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible()) {
            // Stopped first, so that no further tick handles the same box.
            watcher.stop();
            shown = box->text();
            // A session's end may take the process while the box shows: the mark is on disk first.
            EXPECT_EQ(app::ReadConfigFlag(app::kVersionSection, app::kUpdateKey), 1)
                << "written before the box";
            // Lets ExitInstance return; without it the test would hang.
            box->accept();
        }
    });
    watcher.start(10);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(app::ReadConfigFlag(app::kVersionSection, app::kUpdateKey), 1);
}

}  // namespace
