#pragma once

#include "diagnostics/Recording.h"

#include <optional>
#include <string>

// The pieces of Corvel's Value Change Dump that its writer and reader
// share. Wires are 1-bit; the $comment before $enddefinitions names each
// wire's exact designation and label, which the wire names cannot keep.
namespace VcdFormat {

constexpr const char* kFirstLine = "Corvel recording";
constexpr const char* kStartKey = "start-ms";
constexpr const char* kSystemKey = "system";
constexpr const char* kShaKey = "system-sha256";
constexpr const char* kIntervalsKey = "report-interval-ms";
constexpr const char* kWireKey = "wire";
// Each loop's interval is written in this many characters, so the
// measured values can replace the placeholders when the recording stops.
constexpr int kIntervalWidth = 8;

// The identifier code of the n-th wire: printable characters, shortest
// first.
std::string WireCode(int nWire);
// The designation and label mapped to [A-Za-z0-9_]: "Blue_A3_DOME_LAMP".
std::string WireName(const CRecordedLane& lane);
// Text in a comment line: bytes that could end the comment or the line, or
// are not plain ASCII, as \xHH.
std::string Escaped(const std::string& strText);
std::optional<std::string> Unescaped(const std::string& strText);
const char* KindWord(ELaneKind eKind);
std::optional<ELaneKind> KindOf(const std::string& strWord);
char StateChar(ERecordedState eState);

} // namespace VcdFormat
