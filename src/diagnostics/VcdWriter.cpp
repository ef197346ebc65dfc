/*
 * Writes a recording as a dump through m_sink. Begin appends the header and the states at #0, and
 * Change buffers stamped change lines in m_strPending. Flush appends that buffer, and Finish
 * stamps the end, flushes and rewrites the interval placeholders in place. Header records where
 * those placeholders start, which Finish relies on. Once a sink write fails, m_bFailed stays set,
 * and Change, Flush and Finish write nothing more.
 */
#include "diagnostics/VcdWriter.h"

#include "diagnostics/RecordingSink.h"
#include "diagnostics/RecordingTime.h"
#include "diagnostics/VcdFormat.h"
#include "model/System.h"

#include <algorithm>
#include <chrono>

namespace {

std::string StartMs(const CRecordingHeader& header) {
    using namespace std::chrono;
    // The start is written as milliseconds since the clock's epoch, the form the reader turns back
    // into tStart.
    return std::to_string(duration_cast<milliseconds>(header.tStart.time_since_epoch()).count());
}

std::string Comment(const std::string& strKey, const std::string& strValue) {
    return "  " + strKey + " " + strValue + "\n";
}

} // namespace

bool CVcdWriter::Begin(const CRecording& recording, const std::string& strVersion) {
    const std::string strHeader = Header(recording, strVersion);
    std::string strFirst = "#0\n$dumpvars\n";
    for (int nLane = 0; nLane < recording.LaneCount(); ++nLane)
        strFirst +=
            VcdFormat::StateChar(recording.StateAt(nLane, 0)) + VcdFormat::WireCode(nLane) + "\n";
    strFirst += "$end\n";
    m_bFailed = !m_sink.Append(strHeader + strFirst);
    return !m_bFailed;
}

std::string CVcdWriter::Header(const CRecording& recording, const std::string& strVersion) {
    const CRecordingHeader& header = recording.Header();
    std::string strText = "$date\n  " + RecordingTime::DateText(header) + "\n$end\n";
    strText += "$version\n  " + strVersion + "\n$end\n";
    strText += "$comment\n  " + std::string(VcdFormat::kFirstLine) + "\n";
    strText += Comment(VcdFormat::kStartKey, StartMs(header));
    strText += Comment(VcdFormat::kSystemKey, VcdFormat::Escaped(header.strSystemFile));
    strText += Comment(VcdFormat::kShaKey, header.strSystemSha256);
    strText += "  " + std::string(VcdFormat::kIntervalsKey) + " ";
    // This is the interval fields' offset in the header. The header is the first text Begin
    // appends, so it is also their offset in the sink, provided the sink held nothing before.
    m_nIntervalsOffset = strText.size();
    strText += Intervals(header.anReportIntervalMs) + "\n";
    for (int nLane = 0; nLane < recording.LaneCount(); ++nLane) {
        const CRecordedLane& lane = recording.Lanes()[nLane];
        strText += "  " + std::string(VcdFormat::kWireKey) + " " + VcdFormat::WireCode(nLane) +
                   " " + VcdFormat::KindWord(lane.eKind) + " " + std::to_string(lane.nLoop) + " " +
                   std::to_string(lane.nChannel) + " " + VcdFormat::Escaped(lane.strDesignation) +
                   "\t" + VcdFormat::Escaped(lane.strLabel) + "\n";
    }
    strText += "$end\n$timescale 1 ms $end\n";
    // -2 marks no scope open, since -1 is the processor marker's loop. A new scope starts whenever
    // a lane's loop differs from the previous lane's.
    short nScope = -2;
    for (int nLane = 0; nLane < recording.LaneCount(); ++nLane) {
        const CRecordedLane& lane = recording.Lanes()[nLane];
        if (lane.nLoop != nScope) {
            if (nScope != -2)
                strText += "$upscope $end\n";
            nScope = lane.nLoop;
            const std::string strScope =
                CSystem::IsValidLoop(nScope) ? CSystem::GetLoopShortName(nScope) : "Controller";
            strText += "$scope module " + strScope + " $end\n";
        }
        strText += "$var wire 1 " + VcdFormat::WireCode(nLane) + " " + VcdFormat::WireName(lane) +
                   " $end\n";
    }
    if (nScope != -2)
        strText += "$upscope $end\n";
    return strText + "$enddefinitions $end\n";
}

std::string CVcdWriter::Intervals(const std::array<std::uint32_t, 6>& anIntervalsMs) {
    std::string strText;
    for (std::uint32_t nMs : anIntervalsMs) {
        constexpr std::uint32_t kWidest = 99999999;
        // Each entry is right-aligned in kIntervalWidth characters and capped at eight nines, so
        // the text always has one length. For example, 250 becomes five spaces then "250", and 0
        // becomes "-".
        std::string strValue = nMs ? std::to_string(std::min(nMs, kWidest)) : "-";
        strText += std::string(VcdFormat::kIntervalWidth - strValue.size(), ' ') + strValue;
    }
    return strText;
}

void CVcdWriter::Stamp(std::uint32_t nTimeMs) {
    // Only a later time adds a stamp line, so changes in the same millisecond share one.
    if (nTimeMs <= m_nLastStamp)
        return;
    m_strPending += "#" + std::to_string(nTimeMs) + "\n";
    m_nLastStamp = nTimeMs;
}

void CVcdWriter::Change(int nLane, std::uint32_t nTimeMs, ERecordedState eState) {
    if (m_bFailed)
        return;
    Stamp(nTimeMs);
    m_strPending += VcdFormat::StateChar(eState);
    m_strPending += VcdFormat::WireCode(nLane) + "\n";
}

bool CVcdWriter::Flush() {
    if (m_bFailed)
        return false;
    if (m_strPending.empty())
        return true;
    m_bFailed = !m_sink.Append(m_strPending);
    m_strPending.clear();
    return !m_bFailed;
}

bool CVcdWriter::Finish(std::uint32_t nEndMs, const std::array<std::uint32_t, 6>& anIntervalsMs) {
    if (m_bFailed)
        return false;
    // The end stamp always comes after the last one: a last stamp of 500 with an end of 500 gives
    // #501. The file thus ends on a stamp with no change after it.
    Stamp(std::max(nEndMs, m_nLastStamp + 1));
    if (!Flush())
        return false;
    // The rewrite has the placeholders' length, so only those bytes change.
    m_bFailed = !m_sink.Rewrite(m_nIntervalsOffset, Intervals(anIntervalsMs));
    return !m_bFailed;
}
