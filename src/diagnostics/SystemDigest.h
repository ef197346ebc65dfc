#pragma once

#include <string>

class CSystem;

// The SHA-256 of a system's text form without its states, path and current
// channel, lower-case hex: a recording names the system it was made with by
// it, so a replay can tell whether the system in memory is the same. The
// whole text would differ as soon as a status line changed a state or the
// system was saved elsewhere.
std::string SystemSha256(const CSystem& system);
// The SHA-256 of the bytes, lower-case hex.
std::string Sha256Hex(const std::string& strBytes);
