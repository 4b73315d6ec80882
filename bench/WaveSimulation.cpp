/*
 * Replays the launchers' traffic as a discrete-event simulation with one bucket of events for each
 * second up to the horizon. The starts are drawn first; then the buckets are worked through in
 * order, and handling an event counts its requests and may push the launcher's next attempt or
 * poll into the same or a later bucket. Retry schedules, poll schedules and offline marks are all
 * indexed by launcher number. The spread flag picks randomised or fixed delays over the same
 * starts, so two runs can be compared. Measure reduces a finished run to the figures of one
 * window.
 */
#include "bench/WaveSimulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "api/RetryAfter.h"
#include "session/Notice.h"
#include "session/PollSchedule.h"
#include "session/RetrySchedule.h"

namespace wavesim {
namespace {

enum class Kind : std::uint8_t { Start, Attempt, Poll };

struct Event {
    std::uint32_t launcher;
    std::uint16_t ms;  // within its second
    Kind kind;
};

enum class Portal { Down, Recovering, Up };

// Each launcher seeds its own random source, as each real one does from the system.
session::Jitter SeedFor(std::uint32_t launcher, std::uint64_t salt) {
    // Adding 1 keeps launcher 0 from reducing the product to zero; the salt, 1 for retries and 2
    // for polls, gives the two schedules of one launcher different seeds.
    return session::Jitter(0x5DEECE66Dull * (launcher + 1) ^ salt);
}

class Simulation {
public:
    Simulation(const Model& model, bool spread)
        : model_(model), spread_(spread), buckets_(static_cast<std::size_t>(model.horizonS)) {
        // One counter for each bucket: Push lets no event past the horizon, so Count can index
        // this without a check.
        run_.perSecond.assign(buckets_.size(), 0);
        retries_.reserve(static_cast<std::size_t>(model.launchers));
        polls_.reserve(static_cast<std::size_t>(model.launchers));
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(model.launchers); ++i) {
            retries_.emplace_back(SeedFor(i, 1));
            polls_.emplace_back(session::kNoticePollPeriodMs, SeedFor(i, 2));
        }
        offline_.assign(retries_.size(), false);
    }

    // Works once per object, since it empties the buckets as it goes. Within a second, events run
    // in the order they were pushed, not by ms.
    Run Go() {
        ScheduleStarts();
        for (std::size_t second = 0; second < buckets_.size(); ++second) {
            // Counted before any event of that second runs; stays 0 if the horizon ends earlier.
            if (static_cast<int>(second) == model_.outageEndS) {
                run_.offlineAtRecovery =
                    static_cast<std::uint64_t>(std::count(offline_.begin(), offline_.end(), true));
            }
            // Events of this second may add more to it; the index keeps up as it grows.
            for (std::size_t i = 0; i < buckets_[second].size(); ++i) {
                // A copy, not a reference: Handle may push into this same bucket, and a
                // reallocation would leave a reference dangling.
                const Event event = buckets_[second][i];
                Handle(event, static_cast<std::int64_t>(second) * 1000 + event.ms);
            }
            // Swapping with an empty vector releases the memory, which clear() would keep.
            std::vector<Event>().swap(buckets_[second]);
        }
        return run_;
    }

private:
    // The fixed seed gives both settings of spread the same starts. The distribution takes a rate,
    // so a mean of 120 s becomes 1/120000 per millisecond.
    void ScheduleStarts() {
        std::mt19937_64 random(20);
        std::exponential_distribution<double> delay(1.0 / (model_.meanStartDelayS * 1000.0));
        std::uniform_real_distribution<double> share(0, 1);
        for (std::uint32_t i = 0; i < retries_.size(); ++i) {
            const bool together = share(random) < model_.startedTogether;
            Push(i, together ? 0 : static_cast<std::int64_t>(delay(random)), Kind::Start);
        }
    }

    // Each end is exclusive: with the defaults 599999 ms is Down, 600000 is Recovering and 720000
    // is Up.
    Portal At(std::int64_t ms) const {
        if (ms < model_.outageEndS * 1000LL) {
            return Portal::Down;
        }
        return ms < model_.recoveringEndS * 1000LL ? Portal::Recovering : Portal::Up;
    }

    // Drops events at or past the horizon, which is what ends a launcher's chain of polls.
    void Push(std::uint32_t launcher, std::int64_t ms, Kind kind) {
        const std::int64_t second = ms / 1000;
        if (second < static_cast<std::int64_t>(buckets_.size())) {
            // The bucket's index carries the second, so the event keeps only the remainder, 0 to
            // 999: 61250 ms lands in bucket 61 with ms 250.
            buckets_[static_cast<std::size_t>(second)].push_back(
                {launcher, static_cast<std::uint16_t>(ms % 1000), kind});
        }
    }

    void Count(std::int64_t ms, int requests) {
        run_.perSecond[static_cast<std::size_t>(ms / 1000)] += static_cast<std::uint64_t>(requests);
    }

    // The hold a 503 of the recovering portal asks for, read as the launcher reads it.
    std::chrono::milliseconds Hold() const {
        if (!spread_) {
            return {};  // the launcher before read no header
        }
        const auto hold = api::HoldOf(503, model_.retryAfter, std::chrono::system_clock::now());
        return hold ? std::chrono::milliseconds(*hold) : std::chrono::milliseconds{};
    }

    // Marks the launcher offline and books its next attempt. Only a recovering portal supplies a
    // hold; while it is down the hold is zero.
    void Offline(std::uint32_t launcher, std::int64_t ms, Portal portal) {
        offline_[launcher] = true;
        const auto held = portal == Portal::Recovering ? Hold() : std::chrono::milliseconds{};
        session::RetrySchedule& schedule = retries_[launcher];
        const int wait = spread_ ? schedule.NextDelayMs(held) : schedule.NextBoundMs();
        Push(launcher, ms + wait, Kind::Attempt);
    }

    void Handle(const Event& event, std::int64_t ms) {
        const Portal portal = At(ms);
        switch (event.kind) {
            case Kind::Start: {
                // The poll chain starts whatever the portal's state, and each poll books one
                // successor, so a launcher has at most one poll pending.
                const int first = spread_ ? polls_[event.launcher].NextDelayMs()
                                          : polls_[event.launcher].PeriodMs();
                Push(event.launcher, ms + first, Kind::Poll);
                if (portal == Portal::Up) {
                    Count(ms, model_.startRequests);
                } else {
                    Count(ms, model_.failedStartRequests);
                    Offline(event.launcher, ms, portal);
                }
                break;
            }
            case Kind::Attempt:
                Count(ms, model_.attemptRequests);
                if (portal == Portal::Up) {
                    // Comes on top of the attempt's own requests in the same second: 2 + 4 = 6
                    // with the defaults.
                    Count(ms, model_.afterAttemptRequests);
                    retries_[event.launcher].Reset();
                    offline_[event.launcher] = false;
                    // Buckets run in order, so the last assignment is the latest second; it stays
                    // 0 if no attempt succeeds.
                    run_.lastBackS = static_cast<int>(ms / 1000);
                } else {
                    Offline(event.launcher, ms, portal);
                }
                break;
            case Kind::Poll: {
                Count(ms, model_.pollRequests);
                session::PollSchedule& polls = polls_[event.launcher];
                Push(event.launcher, ms + (spread_ ? polls.NextDelayMs() : polls.PeriodMs()),
                     Kind::Poll);
                break;
            }
        }
    }

    // Held by reference, so the model must outlive the simulation.
    const Model& model_;
    bool spread_;
    std::vector<std::vector<Event>> buckets_;
    std::vector<session::RetrySchedule> retries_;
    std::vector<session::PollSchedule> polls_;
    std::vector<bool> offline_;
    Run run_;
};

}  // namespace

Run Simulate(const Model& model, bool spread) {
    return Simulation(model, spread).Go();
}

// Reads perSecond without a bounds check, so the window must lie inside the run; toS itself is
// excluded.
Burst Measure(const Run& run, const Window& window) {
    constexpr int kMinute = 60;
    Burst burst;
    std::uint64_t minute = 0;
    std::uint64_t busiest = 0;
    for (int s = window.fromS; s < window.toS; ++s) {
        const std::uint64_t count = run.perSecond[static_cast<std::size_t>(s)];
        burst.peak = std::max(burst.peak, count);
        minute += count;
        // Once 60 seconds are in the sum, the oldest is taken out: with fromS 0, second 60 comes
        // in and second 0 goes, leaving 1 to 60.
        if (s - window.fromS >= kMinute) {
            minute -= run.perSecond[static_cast<std::size_t>(s - kMinute)];
        }
        busiest = std::max(busiest, minute);
    }
    // Divides by 60 even when the window is shorter: 30 seconds of 100 requests give 50.
    burst.minuteMean = static_cast<double>(busiest) / kMinute;
    return burst;
}

}  // namespace wavesim
