#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ERecordedState : std::uint8_t { Off, On, Unknown };

// "on", "off" or "unknown", as the chart and the .csv export say it.
const char* RecordedStateWord(ERecordedState eState);

// What a lane of a recording shows: a channel's state, or one of the
// markers that explain a channel's state without being one (a state forced
// from Corvel, the Boolean processor switched off, a loop not heard).
enum class ELaneKind : std::uint8_t { Channel, Forcing, ProcessorOff, LoopUnheard };

// One wire of the recording's file.
struct CRecordedLane {
    ELaneKind eKind = ELaneKind::Channel;
    // The loop (0..5) of a channel or of a loop marker; -1 for markers of
    // the whole controller.
    short nLoop = 0;
    // The channel within its loop (0..159); -1 for markers.
    short nChannel = -1;
    // "Blue A3": the key by which a recording is read back.
    std::string strDesignation;
    // "DOME LAMP", Windows-1252 text as the system keeps it.
    std::string strLabel;
};

// Eight bytes, so a change costs at most sixteen with the vector's spare
// room.
struct CRecordedChange {
    std::uint32_t nTimeMs;
    ERecordedState eState;
};
static_assert(sizeof(CRecordedChange) == 8);

// What the recording says about itself beside its changes.
struct CRecordingHeader {
    std::chrono::system_clock::time_point tStart{};
    std::string strSystemFile;
    // Lower-case hex SHA-256 of the system's text form; empty when no
    // system was named.
    std::string strSystemSha256;
    // The measured time between two status lines of each loop, in ms; 0
    // where the loop was not recorded or reported too seldom to measure.
    std::array<std::uint32_t, 6> anReportIntervalMs{};
    // Said to the reader of a recording that did not end as written, e.g.
    // "cut off after 12:03:14.250".
    std::string strNote;
};

// The recorded states of some channels over time: per lane, the changes
// sorted by time, so any instant is found by binary search. A lane's state
// before its first change is unknown.
class CRecording {
public:
    static constexpr int kNoLane = -1;

    int AddLane(CRecordedLane lane);
    // Times never go back; a change to the state the lane already has is
    // dropped, so only changes are kept.
    void Append(int nLane, std::uint32_t nTimeMs, ERecordedState eState);
    // The time of the last stamp: the last state lasts until then.
    void SetEnd(std::uint32_t nTimeMs);

    const std::vector<CRecordedLane>& Lanes() const { return m_lanes; }
    int LaneCount() const { return static_cast<int>(m_lanes.size()); }
    const std::vector<CRecordedChange>& Changes(int nLane) const;
    ERecordedState StateAt(int nLane, std::uint32_t nTimeMs) const;
    // Every lane's changes in one list by time, lanes in their order within
    // an instant: as the files are written.
    struct CTimedChange {
        std::uint32_t nTimeMs;
        int nLane;
        ERecordedState eState;
    };
    std::vector<CTimedChange> ChangesInTimeOrder() const;
    // The state the lane's last change set: where a growing recording stands.
    ERecordedState LastState(int nLane) const;
    // The first change after the instant, and the last one before it.
    std::optional<std::uint32_t> NextChange(int nLane, std::uint32_t nTimeMs) const;
    std::optional<std::uint32_t> PreviousChange(int nLane, std::uint32_t nTimeMs) const;
    std::uint32_t EndMs() const { return m_nEndMs; }
    std::size_t ChangeCount() const { return m_nChanges; }
    int LaneOf(const std::string& strDesignation) const;
    // The lane of a channel or marker by what it is, kNoLane when absent.
    int LaneOf(ELaneKind eKind, short nLoop, short nChannel) const;

    CRecordingHeader& Header() { return m_header; }
    const CRecordingHeader& Header() const { return m_header; }

private:
    bool IsLane(int nLane) const { return nLane >= 0 && nLane < LaneCount(); }

    std::vector<CRecordedLane> m_lanes;
    std::vector<std::vector<CRecordedChange>> m_changes;
    std::uint32_t m_nEndMs = 0;
    std::size_t m_nChanges = 0;
    CRecordingHeader m_header;
};
