/*
 * Turns milliseconds into "h:mm:ss" or "h:mm:ss.mmm" text. Both public functions split the time
 * into parts and hand them to Format, which alone decides whether the milliseconds are shown.
 */
#include "diagnostics/ChartTimes.h"

#include <cstdio>
#include <ctime>

namespace {

std::string Format(const char* szHours, unsigned nMinutes, unsigned nSeconds, unsigned nMs,
                   bool bMilliseconds) {
    char szText[40];
    if (bMilliseconds)
        std::snprintf(szText, sizeof szText, "%s:%02u:%02u.%03u", szHours, nMinutes, nSeconds, nMs);
    else
        std::snprintf(szText, sizeof szText, "%s:%02u:%02u", szHours, nMinutes, nSeconds);
    return szText;
}

} // namespace

std::string ChartTimes::RecordingTime(std::uint64_t nMs, bool bMilliseconds) {
    const std::uint64_t nSeconds = nMs / 1000;
    // Hours neither wrap at 24 nor get padding, so 90 000 000 ms gives "25:00:00.000".
    const std::string strHours = std::to_string(nSeconds / 3600);
    return Format(strHours.c_str(), static_cast<unsigned>(nSeconds / 60 % 60),
                  static_cast<unsigned>(nSeconds % 60), static_cast<unsigned>(nMs % 1000),
                  bMilliseconds);
}

std::string ChartTimes::ClockTime(std::chrono::system_clock::time_point tStart, std::uint64_t nMs,
                                  bool bMilliseconds) {
    const auto tAt = tStart + std::chrono::milliseconds(nMs);
    const auto nSinceEpochMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(tAt.time_since_epoch()).count();
    // Seconds and the millisecond fraction both come from the same instant since the epoch, so
    // they agree; localtime_r applies the local time zone and is the reentrant form.
    const std::time_t tSeconds = static_cast<std::time_t>(nSinceEpochMs / 1000);
    std::tm local{};
    localtime_r(&tSeconds, &local);
    char szHours[8];
    std::snprintf(szHours, sizeof szHours, "%02d", local.tm_hour);
    return Format(szHours, static_cast<unsigned>(local.tm_min), static_cast<unsigned>(local.tm_sec),
                  static_cast<unsigned>(nSinceEpochMs % 1000), bMilliseconds);
}
