#pragma once

#include "diagnostics/Recording.h"

#include <array>
#include <cstdint>
#include <string>

class CRecordingSink;

// Writes a recording as a Value Change Dump while it records: the header
// with every wire, the first states, then each change under its time
// stamp. Changes wait in memory until Flush, which writes them in one
// piece, so the file always ends at a whole line; Finish stamps the stop,
// so the last state has a length, and fills in the measured report
// intervals. After a failed write the writer writes nothing more.
class CVcdWriter {
public:
    explicit CVcdWriter(CRecordingSink& sink) : m_sink(sink) {}

    // The lanes and header facts of the recording, and each lane's state
    // at time 0.
    bool Begin(const CRecording& recording, const std::string& strVersion);
    void Change(int nLane, std::uint32_t nTimeMs, ERecordedState eState);
    bool Flush();
    bool Finish(std::uint32_t nEndMs, const std::array<std::uint32_t, 6>& anIntervalsMs);

    bool Failed() const { return m_bFailed; }

private:
    std::string Header(const CRecording& recording, const std::string& strVersion);
    static std::string Intervals(const std::array<std::uint32_t, 6>& anIntervalsMs);
    void Stamp(std::uint32_t nTimeMs);

    CRecordingSink& m_sink;
    std::string m_strPending;
    std::uint64_t m_nIntervalsOffset = 0;
    std::uint32_t m_nLastStamp = 0;
    bool m_bFailed = false;
};
