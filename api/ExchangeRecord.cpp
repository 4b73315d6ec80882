/*
 * Turns an exchange into one log line and keeps the newest ones in a process-wide queue.
 * RecordExchange describes and logs the record before taking the mutex, then moves it in and drops
 * the oldest beyond the limit. RecentExchanges copies the queue under the same mutex, so its
 * callers hold nothing that another thread can change.
 */
#include "api/ExchangeRecord.h"

#include <deque>
#include <mutex>

#include "platform/Log.h"

namespace api {
namespace {

std::mutex recentMutex;
std::deque<ExchangeRecord> recent;

}  // namespace

std::string ActionOfQuery(std::string_view query) {
    constexpr std::string_view kPrefix = "action=";
    if (query.substr(0, kPrefix.size()) != kPrefix) {
        return "?";
    }
    // For "action=user.login&x=1" the '&' is at 17, and 17 - 7 leaves the 10 characters of
    // "user.login". Without an '&' the count stays huge and substr stops at the end.
    const std::string_view action = query.substr(kPrefix.size(), query.find('&') - kPrefix.size());
    return action.empty() ? "?" : std::string(action);
}

std::string DescribeExchange(const ExchangeRecord& record) {
    std::string text = record.action + ' ';
    // Tested before the status, because an exchange that was not sent has status 0 as well.
    if (!record.sent) {
        text += "not sent";
    } else if (record.status == 0) {
        text += "no answer";
    } else {
        text += std::to_string(record.status);
        if (!record.complete) {
            text += " incomplete";
        }
    }
    if (!record.error.empty()) {
        text += " (" + record.error + ")";
    }
    text += ' ' + std::to_string(record.milliseconds) + " ms";
    if (record.bytes > 0) {
        text += ' ' + std::to_string(record.bytes) + " B";
    }
    return text;
}

void RecordExchange(ExchangeRecord record) {
    const bool failed = !record.sent || record.status != 200 || !record.complete;
    platform::Log(failed ? platform::LogLevel::Warning : platform::LogLevel::Info, "api",
                  DescribeExchange(record));
    std::lock_guard lock(recentMutex);
    recent.push_back(std::move(record));
    if (recent.size() > kKeptExchanges) {
        recent.pop_front();
    }
}

std::vector<ExchangeRecord> RecentExchanges() {
    std::lock_guard lock(recentMutex);
    return {recent.begin(), recent.end()};
}

}  // namespace api
