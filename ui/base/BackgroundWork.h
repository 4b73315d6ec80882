#pragma once

#include <QObject>
#include <QPointer>

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

// Work that must not hold up the window: a job runs on a worker thread of its own and its result
// comes back to the GUI thread, where it is handed to `done` only while the owner still lives.
// The GUI thread never waits for a worker: a job outliving its owner ends on its own and its
// result is dropped; the program's end stops the exchanges and waits for the workers a moment
// (platform/Workers.h). A job may therefore only use what it holds by value (never the
// owner); every exchange it makes must be bounded in time.
namespace uibase {

namespace detail {

// What the worker hands back: run on the GUI thread, or destroyed unrun when nobody is there.
class Delivery {
public:
    virtual ~Delivery() = default;
    virtual void Deliver() = 0;
};

// The worker side of one job: runs on the worker and gives what to deliver (null: nothing).
class Task {
public:
    virtual ~Task() = default;
    virtual std::unique_ptr<Delivery> Run() = 0;
};

// Starts a detached worker for the task. Must be called on the GUI thread.
void Start(std::unique_ptr<Task> task);

// Hands out turns for RunInOrder: the turn of the job started before, which the new job waits
// for; the new job's own turn ends when `turn` is kept (or dropped).
std::shared_future<void> NextTurn(std::promise<void>& turn);

// Keeps a job's turn when the job ends, however it ends.
class TurnKeeper {
public:
    explicit TurnKeeper(std::shared_ptr<std::promise<void>> turn) : turn_(std::move(turn)) {}
    ~TurnKeeper() { turn_->set_value(); }
    TurnKeeper(const TurnKeeper&) = delete;
    TurnKeeper& operator=(const TurnKeeper&) = delete;

private:
    std::shared_ptr<std::promise<void>> turn_;
};

template <typename Done, typename Result>
class ResultDelivery final : public Delivery {
public:
    ResultDelivery(QPointer<QObject> owner, Done done, Result result)
        : owner_(std::move(owner)), done_(std::move(done)), result_(std::move(result)) {}
    void Deliver() override {
        if (owner_) {
            done_(std::move(result_));
        }
    }

private:
    QPointer<QObject> owner_;
    Done done_;
    Result result_;
};

template <typename Done>
class EmptyDelivery final : public Delivery {
public:
    EmptyDelivery(QPointer<QObject> owner, Done done)
        : owner_(std::move(owner)), done_(std::move(done)) {}
    void Deliver() override {
        if (owner_) {
            done_();
        }
    }

private:
    QPointer<QObject> owner_;
    Done done_;
};

template <typename Job, typename Done>
class JobTask final : public Task {
public:
    JobTask(QPointer<QObject> owner, Job job, Done done)
        : owner_(std::move(owner)), job_(std::move(job)), done_(std::move(done)) {}
    std::unique_ptr<Delivery> Run() override {
        using Result = std::invoke_result_t<Job&>;
        if constexpr (std::is_void_v<Result>) {
            job_();
            return std::make_unique<EmptyDelivery<Done>>(std::move(owner_), std::move(done_));
        } else {
            return std::make_unique<ResultDelivery<Done, Result>>(std::move(owner_),
                                                                  std::move(done_), job_());
        }
    }

private:
    QPointer<QObject> owner_;
    Job job_;
    Done done_;
};

}  // namespace detail

// Runs job() on a worker, then done(result) (or done() for a job without a result) on the GUI
// thread if owner, an object of the GUI thread, has not been destroyed meanwhile. A job that
// throws delivers nothing. Call it on the GUI thread.
template <typename Job, typename Done>
void RunInBackground(QObject* owner, Job job, Done done) {
    detail::Start(std::make_unique<detail::JobTask<Job, Done>>(QPointer<QObject>(owner),
                                                               std::move(job), std::move(done)));
}

// As RunInBackground, for jobs that must take effect in the order they were started, such as
// writes to one file: each waits, on its worker, for the one started before it to end.
template <typename Job, typename Done>
void RunInOrder(QObject* owner, Job job, Done done) {
    auto turn = std::make_shared<std::promise<void>>();
    std::shared_future<void> previous = detail::NextTurn(*turn);
    RunInBackground(
        owner,
        [job = std::move(job), previous = std::move(previous), turn = std::move(turn)]() mutable {
            if (previous.valid()) {
                previous.wait();
            }
            const detail::TurnKeeper keeper(std::move(turn));
            return job();
        },
        std::move(done));
}

// Jobs started and not yet ended (their results may still be on the way). For tests and
// benchmarks that want to know a job is still out.
int RunningBackgroundJobs();
// Whether every job started with RunInOrder so far has ended. For tests that read what they wrote.
bool OrderedJobsEnded();

}  // namespace uibase
