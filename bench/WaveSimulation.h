#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A million launchers and one portal, second by second, through the launcher's own schedule code
// (session/RetrySchedule.h, session/PollSchedule.h, api/RetryAfter.h): the 20:00 start wave, the
// portal down for the wave's first ten minutes and answering 503 with "Retry-After: 20" for two
// more while it recovers, then the hour of notice polls that the wave's starts set going.
namespace wavesim {

struct Model {
    int launchers = 1000000;
    // Players' own starts, never moved: a share switched on together at 20:00:00 (rooms of
    // machines on a timer, sessions that start the launcher at log-in), the rest at random over
    // the next minutes (exponential, mean two minutes).
    double startedTogether = 0.1;
    int meanStartDelayS = 120;
    int outageEndS = 600;      // down from 20:00:00 to 20:10:00
    int recoveringEndS = 720;  // then 503 with Retry-After for two minutes
    const char* retryAfter = "20";
    int horizonS = 2 * 3600;  // until 22:00
    // Requests per exchange group as the launcher sends them: a start (the report, the upgrade
    // question, the configuration, the page, the automatic sign-in, the server list, the notices,
    // the privilege list); an attempt to reach the portal again (the configuration and the page);
    // the rest of a start that follows a successful attempt; one notice poll.
    int startRequests = 8;
    int failedStartRequests = 4;  // the report, the upgrade question, the configuration, the page
    int attemptRequests = 2;
    int afterAttemptRequests = 4;
    int pollRequests = 1;
};

// Requests that reached the portal's address in each second from 20:00:00, answered or not.
struct Run {
    std::vector<std::uint64_t> perSecond;
    std::uint64_t offlineAtRecovery = 0;  // launchers still waiting for the portal at 20:10
    int lastBackS = 0;                    // when the last of them got through
};

// spread: full jitter, the poll's random offset and Retry-After heeded (the launcher of today);
// otherwise the fixed schedule, the exact hour and the header ignored (the launcher before).
Run Simulate(const Model& model, bool spread);

struct Window {
    std::string name;
    int fromS;
    int toS;
};

// How a window's requests are spread: its busiest second against the mean second of its busiest
// minute. How many players come back in a minute is theirs and the outage's to decide; whether
// they pile into the same second is the launcher's.
struct Burst {
    std::uint64_t peak = 0;  // requests in the busiest second
    double minuteMean = 0;   // requests per second in the busiest minute (sliding)
    double Ratio() const { return minuteMean > 0 ? static_cast<double>(peak) / minuteMean : 0; }
};

Burst Measure(const Run& run, const Window& window);

}  // namespace wavesim
