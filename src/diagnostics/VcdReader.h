#pragma once

#include "diagnostics/Recording.h"

#include <cstdint>
#include <string>

// Reads back a recording Corvel wrote as a Value Change Dump. Anything else
// (another program's dump, a header without its end, wires wider than one
// bit or not named in Corvel's comment, times that go back) is refused
// with one sentence saying why, and the recording is left as it was. A file
// cut off at its end opens up to its last whole time step, with a note
// saying so.
class CVcdReader {
public:
    // Larger files are refused before they are read: at sixteen bytes a
    // change they would not fit in memory beside the program.
    static constexpr std::uint64_t kMaxFileBytes = 1000000000;

    bool ReadFile(const std::string& strPath, CRecording& recording);
    bool Read(const std::string& strBytes, CRecording& recording);
    // Why the last read failed: "it was not written by Corvel".
    const std::string& Error() const { return m_strError; }

private:
    bool Fail(std::string strReason);

    std::string m_strError;
};
