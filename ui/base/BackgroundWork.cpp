#include "ui/base/BackgroundWork.h"

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <mutex>

#include "platform/Workers.h"

namespace uibase {

namespace {

std::atomic<int> running{0};

const QEvent::Type kDeliveryEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class DeliveryEvent final : public QEvent {
public:
    explicit DeliveryEvent(std::unique_ptr<detail::Delivery> delivery)
        : QEvent(kDeliveryEvent), delivery_(std::move(delivery)) {}
    void Deliver() { delivery_->Deliver(); }

private:
    std::unique_ptr<detail::Delivery> delivery_;
};

// The GUI thread's mailbox for results. It dies with the application; from then on workers
// find no mailbox and drop their results. The lock keeps a worker from posting to it while it
// is being destroyed.
class Mailbox final : public QObject {
public:
    explicit Mailbox(QObject* parent) : QObject(parent) {}
    ~Mailbox() override {
        std::lock_guard lock(mutex);
        current = nullptr;
    }

    static Mailbox* Get() {
        std::lock_guard lock(mutex);
        if (current == nullptr && QCoreApplication::instance() != nullptr) {
            current = new Mailbox(QCoreApplication::instance());
        }
        return current;
    }

    // From a worker: queues the delivery, or drops it when the application has gone.
    static void Post(std::unique_ptr<detail::Delivery> delivery) {
        std::unique_lock lock(mutex);
        if (current != nullptr) {
            QCoreApplication::postEvent(current, new DeliveryEvent(std::move(delivery)));
            return;
        }
        lock.unlock();
        // Destroyed here, off the GUI thread: what it holds must allow that (values, QPointer).
    }

protected:
    void customEvent(QEvent* event) override {
        if (event->type() == kDeliveryEvent) {
            static_cast<DeliveryEvent*>(event)->Deliver();
        }
    }

private:
    static inline std::mutex mutex;
    static inline Mailbox* current = nullptr;
};

}  // namespace

namespace detail {

void Start(std::unique_ptr<Task> task) {
    Mailbox::Get();  // made on the GUI thread, before any worker needs it
    ++running;
    // std::function wants a copyable job: the task travels in a shared pointer.
    platform::StartWorker([task = std::shared_ptr<Task>(std::move(task))]() mutable {
        std::unique_ptr<Delivery> delivery;
        try {
            delivery = task->Run();
        } catch (...) {
            delivery.reset();  // a failed job has nothing to hand over
        }
        task.reset();
        --running;
        if (delivery != nullptr) {
            Mailbox::Post(std::move(delivery));
        }
    });
}

}  // namespace detail

namespace detail {

namespace {

std::mutex turnMutex;
std::shared_future<void> lastTurn;

}  // namespace

std::shared_future<void> NextTurn(std::promise<void>& turn) {
    std::lock_guard lock(turnMutex);
    return std::exchange(lastTurn, turn.get_future().share());
}

}  // namespace detail

bool OrderedJobsEnded() {
    std::lock_guard lock(detail::turnMutex);
    return !detail::lastTurn.valid() ||
           detail::lastTurn.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

int RunningBackgroundJobs() {
    return running.load();
}

}  // namespace uibase
