#pragma once

#include <string>

class CSystem;

// Writes every stored field of a system as the text form (JSON, keys in a
// fixed order, two spaces of indentation). Channels, modules and timers
// whose every field is its reset value are left out, and so are such fields
// of the ones written, so a fresh system is a short text and one change is
// one line of a diff.
class CSystemJsonWriter {
public:
    // Whole: every stored field. Design: without what changes as the system
    // is used rather than designed (the channels' last reported states, the
    // file's path and the current module and channel), so one system gives
    // one text wherever it is stored and whatever the controller reported.
    enum class EContent { Whole, Design };

    static std::string Write(const CSystem& system, EContent content = EContent::Whole);
};
