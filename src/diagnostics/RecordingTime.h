#pragma once

#include "diagnostics/Recording.h"

#include <cstdint>
#include <optional>
#include <string>

// A recording's instants as the technician names them: milliseconds since
// the start, or the local clock time they fell on.
namespace RecordingTime {

// "12:03:14.250", or "12:03:14" where an axis steps by whole seconds.
std::string ClockText(const CRecordingHeader& header, std::uint64_t nTimeMs,
                      bool bMilliseconds = true);
// Since the start: "0:01:02.500", or "0:01:02".
std::string SinceStartText(std::uint64_t nTimeMs, bool bMilliseconds = true);
// "2024-05-01 12:03:14"
std::string DateText(const CRecordingHeader& header);
// Seconds from the start ("75", "75.5") or a clock time ("12:03:14.250",
// "12:03:14"), which means its first coming at or after the start. No
// value for anything else.
std::optional<std::uint32_t> ParseInstant(const std::string& strText,
                                          const CRecordingHeader& header);

} // namespace RecordingTime
