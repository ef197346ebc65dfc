#pragma once

#include <string>

class CSystem;

// The SHA-256 of a system's text form (the bytes of its .json), lower-case
// hex: a recording names the system it was made with by it, so a replay
// can tell whether the system in memory is the same.
std::string SystemSha256(const CSystem& system);
