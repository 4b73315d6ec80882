// The background-work helper: results on the owner's thread, nothing for an owner that is gone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <future>
#include <memory>
#include <stdexcept>

#include "ui/base/BackgroundWork.h"

namespace {

TEST(BackgroundWorkTest, JobRunsOnAWorkerAndItsResultOnTheOwnersThread) {
    QObject owner;
    QThread* const gui = QThread::currentThread();
    QThread* jobThread = nullptr;
    QThread* doneThread = nullptr;
    std::unique_ptr<int> result;
    uibase::RunInBackground(
        &owner, [] { return std::make_pair(QThread::currentThread(), std::make_unique<int>(42)); },
        [&](std::pair<QThread*, std::unique_ptr<int>> answer) {
            jobThread = answer.first;
            doneThread = QThread::currentThread();
            result = std::move(answer.second);
        });
    QTRY_VERIFY_WITH_TIMEOUT(result != nullptr, 10000);
    EXPECT_EQ(*result, 42);
    EXPECT_NE(jobThread, gui);
    EXPECT_EQ(doneThread, gui);

    bool emptyDone = false;
    uibase::RunInBackground(
        &owner, [] {}, [&] { emptyDone = true; });
    QTRY_VERIFY_WITH_TIMEOUT(emptyDone, 10000);
}

// The owner goes while the job runs: the result is dropped, not handed to a dead object, and the
// GUI thread went on meanwhile.
TEST(BackgroundWorkTest, ResultIsDroppedWhenTheOwnerIsGone) {
    auto owner = std::make_unique<QObject>();
    std::promise<void> gate;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watch = token;
    bool called = false;
    uibase::RunInBackground(
        owner.get(),
        [opened = gate.get_future(), token = std::move(token)]() mutable {
            opened.wait();
            return token;
        },
        [&called](std::shared_ptr<int>) { called = true; });
    owner.reset();  // does not wait for the job
    EXPECT_EQ(uibase::RunningBackgroundJobs(), 1);
    gate.set_value();
    QTRY_VERIFY_WITH_TIMEOUT(watch.expired(), 10000);  // the result has been delivered or dropped
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

TEST(BackgroundWorkTest, AThrowingJobDeliversNothingAndEnds) {
    QObject owner;
    bool called = false;
    uibase::RunInBackground(
        &owner, []() -> int { throw std::runtime_error("bad answer"); },
        [&called](int) { called = true; });
    QTRY_VERIFY_WITH_TIMEOUT(uibase::RunningBackgroundJobs() == 0, 10000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

}  // namespace
