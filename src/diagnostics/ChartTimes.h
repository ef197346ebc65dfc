#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// The two ways the chart tells a time: since the recording started
// ("0:01:02.500") and on the clock of the day it was made ("12:03:14.250",
// local time). Milliseconds are left off where the axis steps by whole
// seconds.
namespace ChartTimes {

std::string RecordingTime(std::uint64_t nMs, bool bMilliseconds = true);
std::string ClockTime(std::chrono::system_clock::time_point tStart, std::uint64_t nMs,
                      bool bMilliseconds = true);

} // namespace ChartTimes
