/*
 * Works out how long to hold off after a server's answer that asks for a pause. HoldOf filters by
 * status and passes the header to ReadRetryAfter, which takes either a count of seconds or an HTTP
 * date and turns the date into a wait from `now`. Waits lie between zero and kLongestHold, and
 * text that fits neither form gives no value. The clock is passed in and nothing is stored, so
 * equal input gives equal results.
 */
#include "api/RetryAfter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <string>
#include <vector>

namespace api {
namespace {

using std::chrono::seconds;

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Digits only, at most `limit`; none otherwise.
std::optional<long long> Number(std::string_view text, long long limit) {
    if (!AllDigits(text)) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the value near the limit, so a very long number cannot
        // overflow. With limit 31, "32" passes at 3 and is refused at 32.
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

// Matches the exact spelling, case included, and returns 0 for "Jan" as tm_mon counts.
std::optional<int> Month(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (name == kMonths[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Words split at spaces, commas and dashes: every date form then reads as a list of words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // The extra pass at i == size closes the last word; that test must come first, because text[i]
    // would be out of range there.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ' || text[i] == ',' || text[i] == '-') {
            // Neighbouring separators make no empty word, so the ", " after a weekday or the
            // padding before a one-digit day does not change the word count.
            if (i > start) {
                words.push_back(text.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return words;
}

bool ReadClock(std::string_view text, std::tm& date) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') {
        return false;
    }
    const auto hour = Number(text.substr(0, 2), 23);
    const auto minute = Number(text.substr(3, 2), 59);
    const auto second = Number(text.substr(6, 2), 60);  // a leap second reads too
    if (!hour || !minute || !second) {
        return false;
    }
    date.tm_hour = static_cast<int>(*hour);
    date.tm_min = static_cast<int>(*minute);
    date.tm_sec = static_cast<int>(*second);
    return true;
}

// A two-digit year of the obsolete form: the last century's for 70 and later.
int FullYear(long long year, std::size_t digits) {
    if (digits == 2) {
        return static_cast<int>(year < 70 ? 2000 + year : 1900 + year);
    }
    return static_cast<int>(year);
}

std::optional<std::time_t> ReadHttpDate(std::string_view text) {
    const std::vector<std::string_view> words = Words(text);
    std::tm date{};
    std::string_view day, month, year, clock;
    // "Tue, 05 Mar 2024 10:20:30 GMT" and "Tuesday, 05-Mar-24 10:20:30 GMT" both give six words in
    // the same order. "Tue Mar  5 10:20:30 2024" gives five with the year last. The weekday is not
    // checked.
    if (words.size() == 6 && words[5] == "GMT") {  // IMF-fixdate and the obsolete RFC 850 form
        day = words[1], month = words[2], year = words[3], clock = words[4];
    } else if (words.size() == 5) {  // asctime
        month = words[1], day = words[2], clock = words[3], year = words[4];
    } else {
        return std::nullopt;
    }
    const auto dayNumber = Number(day, 31);
    const auto monthNumber = Month(month);
    const auto yearNumber = Number(year, 9999);
    if (!dayNumber || *dayNumber == 0 || !monthNumber || !yearNumber ||
        (year.size() != 2 && year.size() != 4) || !ReadClock(clock, date)) {
        return std::nullopt;
    }
    date.tm_mday = static_cast<int>(*dayNumber);
    date.tm_mon = *monthNumber;
    // tm_year counts from 1900: "24" becomes 2024 and is stored as 124.
    date.tm_year = FullYear(*yearNumber, year.size()) - 1900;
    // timegm reads the fields as UTC, which HTTP dates use; mktime would shift them by the local
    // time zone.
    const std::time_t at = timegm(&date);
    if (at == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return at;
}

}  // namespace

std::optional<seconds> ReadRetryAfter(std::string_view value,
                                      std::chrono::system_clock::time_point now) {
    const std::string_view blanks = " \t";
    // An all-blank value gives npos here; min turns that into the full size, because remove_prefix
    // must not go past the end. The next line then wraps npos + 1 to 0 and leaves the value empty,
    // which reads as no delay.
    value.remove_prefix(std::min(value.find_first_not_of(blanks), value.size()));
    value = value.substr(0, value.find_last_not_of(blanks) + 1);
    if (AllDigits(value)) {
        // Any number of digits: past the cap it is the cap.
        const auto delay = Number(value, kLongestHold.count());
        return delay ? seconds(*delay) : kLongestHold;
    }
    const auto date = ReadHttpDate(value);
    if (!date) {
        return std::nullopt;
    }
    // In whole seconds: a date as far as year 9999 is past what the clock's own ticks can hold.
    const seconds wait = seconds(*date) - std::chrono::floor<seconds>(now.time_since_epoch());
    // A date already past gives zero instead of a negative wait, and a far one is cut to
    // kLongestHold. A date 90 seconds ahead gives 90.
    return std::clamp(wait, seconds(0), kLongestHold);
}

std::optional<seconds> HoldOf(long status, std::string_view retryAfter,
                              std::chrono::system_clock::time_point now) {
    // Other statuses give no hold even when they carry the header. For 429 and 503 an absent or
    // unreadable header also gives none, so the caller has to choose its own pause.
    if (status != 429 && status != 503) {
        return std::nullopt;
    }
    return ReadRetryAfter(retryAfter, now);
}

}  // namespace api
