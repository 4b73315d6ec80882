#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What the launcher remembers of its last exchanges with the portal, for the log and for the
// diagnostic facts: the action and how it went, never a field's value.
namespace api {

struct ExchangeRecord {
    std::chrono::system_clock::time_point when;
    std::string action;
    bool sent = false;  // false: no server was reached
    long status = 0;
    bool complete = false;  // the whole body arrived
    long milliseconds = 0;
    std::size_t bytes = 0;
    std::string error;  // the transport's words when it failed
};

// The action named at the front of a query ("action=user.login&…"); "?" when it names none.
std::string ActionOfQuery(std::string_view query);

// "user.login 200 143 ms 512 B", "user.info no answer (Timeout was reached) 15000 ms".
std::string DescribeExchange(const ExchangeRecord& record);

// Logs the exchange and keeps it among the last few.
void RecordExchange(ExchangeRecord record);

// The last exchanges, oldest first (at most kKeptExchanges).
inline constexpr std::size_t kKeptExchanges = 10;
std::vector<ExchangeRecord> RecentExchanges();

}  // namespace api
