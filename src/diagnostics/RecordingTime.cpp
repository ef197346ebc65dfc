/*
 * Converts between millisecond offsets in a recording and the texts the user sees: local clock
 * time from the header's start, time since start, and the start date. It also parses an instant
 * typed either as seconds or as a clock time. A clock time carries no date, so ParseInstant takes
 * its first occurrence at or after the start, wrapping past midnight.
 */
#include "diagnostics/RecordingTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::system_clock;

constexpr std::int64_t kDayMs = 24 * 3600 * 1000;
// The largest count of seconds whose milliseconds still fit in a uint32_t: 4294967295 ms.
constexpr double kMaxSeconds = 4294967.295;

std::tm LocalTime(system_clock::time_point t) {
    const std::time_t tSeconds = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tSeconds, &local);
    return local;
}

// Milliseconds since local midnight.
std::int64_t DayMs(system_clock::time_point t) {
    const std::tm local = LocalTime(t);
    const auto nMs = duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000;
    // The remainder of a time before the epoch is negative; adding 1000 before the second modulo
    // keeps it in 0..999.
    return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000LL + (nMs + 1000) % 1000;
}

// Hours come in as text because elapsed hours may run past two digits.
std::string Format(const char* szHours, unsigned nMinutes, unsigned nSeconds, unsigned nMs,
                   bool bMilliseconds) {
    char szText[40];
    if (bMilliseconds)
        std::snprintf(szText, sizeof szText, "%s:%02u:%02u.%03u", szHours, nMinutes, nSeconds, nMs);
    else
        std::snprintf(szText, sizeof szText, "%s:%02u:%02u", szHours, nMinutes, nSeconds);
    return szText;
}

std::optional<std::uint32_t> Seconds(const std::string& strText) {
    double fSeconds = 0;
    int nUsed = 0;
    // The whole text must be one number: 1.5 gives 1500 ms, while 1.5s, -1 or nan give nothing.
    if (std::sscanf(strText.c_str(), "%lf%n", &fSeconds, &nUsed) != 1 ||
        nUsed != static_cast<int>(strText.size()) || !std::isfinite(fSeconds) || fSeconds < 0 ||
        fSeconds > kMaxSeconds)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::llround(fSeconds * 1000));
}

std::optional<std::int64_t> ClockMs(const std::string& strText) {
    unsigned nHour = 0, nMinute = 0, nSecond = 0, nMs = 0;
    int nUsed = 0;
    char szFraction[4] = {};
    // Each field takes at most two digits; anything after them must be a fraction of one to three
    // digits.
    if (std::sscanf(strText.c_str(), "%2u:%2u:%2u%n", &nHour, &nMinute, &nSecond, &nUsed) != 3)
        return std::nullopt;
    std::string strRest = strText.substr(nUsed);
    if (!strRest.empty()) {
        int nFractionUsed = 0;
        if (std::sscanf(strRest.c_str(), ".%3[0-9]%n", szFraction, &nFractionUsed) != 1 ||
            nFractionUsed != static_cast<int>(strRest.size()))
            return std::nullopt;
        std::string strFraction = szFraction;
        // Digits are padded on the right, so .5 means 500 ms and .05 means 50 ms.
        strFraction.resize(3, '0');
        nMs = static_cast<unsigned>(std::stoul(strFraction));
    }
    // Ranges are checked after parsing: 24:00:00 and 12:60:00 both fail.
    if (nHour > 23 || nMinute > 59 || nSecond > 59)
        return std::nullopt;
    return ((nHour * 60 + nMinute) * 60 + nSecond) * 1000LL + nMs;
}

} // namespace

namespace RecordingTime {

std::string ClockText(const CRecordingHeader& header, std::uint64_t nTimeMs, bool bMilliseconds) {
    const auto t = header.tStart + milliseconds(nTimeMs);
    const std::tm local = LocalTime(t);
    char szHours[8];
    std::snprintf(szHours, sizeof szHours, "%02d", local.tm_hour);
    // The milliseconds come from DayMs, which keeps them non-negative.
    return Format(szHours, static_cast<unsigned>(local.tm_min), static_cast<unsigned>(local.tm_sec),
                  static_cast<unsigned>(DayMs(t) % 1000), bMilliseconds);
}

std::string SinceStartText(std::uint64_t nTimeMs, bool bMilliseconds) {
    const std::uint64_t nSeconds = nTimeMs / 1000;
    // Hours are not wrapped at 24: 90061000 ms gives 25:01:01.
    const std::string strHours = std::to_string(nSeconds / 3600);
    return Format(strHours.c_str(), static_cast<unsigned>(nSeconds / 60 % 60),
                  static_cast<unsigned>(nSeconds % 60), static_cast<unsigned>(nTimeMs % 1000),
                  bMilliseconds);
}

std::string DateText(const CRecordingHeader& header) {
    const std::tm local = LocalTime(header.tStart);
    char szText[40];
    std::strftime(szText, sizeof szText, "%Y-%m-%d %H:%M:%S", &local);
    return szText;
}

std::optional<std::uint32_t> ParseInstant(const std::string& strText,
                                          const CRecordingHeader& header) {
    if (strText.find(':') == std::string::npos)
        return Seconds(strText);
    const std::optional<std::int64_t> nClock = ClockMs(strText);
    if (!nClock)
        return std::nullopt;
    // Adding a day before the modulo moves a clock time earlier than the start's into the next
    // day: from a start at 23:59:00, 00:00:30 gives 90000 ms.
    const std::int64_t nAfterStart = (*nClock - DayMs(header.tStart) + kDayMs) % kDayMs;
    return static_cast<std::uint32_t>(nAfterStart);
}

} // namespace RecordingTime
