#pragma once

#include "diagnostics/Recording.h"
#include "model/LogicEquation.h"
#include "model/System.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CLogicGraph;

// What a recording tells of the channels at one instant, in the form the
// live explanation reads, so a recorded instant is explained by the same
// rules as the present: a channel whose loop was not heard then is
// unknown, the Boolean processor off and the states Corvel forced count as
// they did at the time.
class CRecordedFacts {
public:
    CRecordedFacts(const CRecording& recording, std::uint32_t nTimeMs);

    ELogicState State(short nIndex) const;
    // A channel counts as forced while its loop's forcing marker is on and
    // the channel changed since the marker came on: the marker holds from
    // the forcing frame until the loop's report shows the state taken back.
    bool IsForced(short nIndex) const;
    bool IsProcessorOff() const;
    // They read this object, which must outlive them.
    CLogicFacts Facts() const;

private:
    int ChannelLane(short nIndex) const;

    const CRecording& m_recording;
    std::uint32_t m_nTimeMs;
    // The lanes by what they are, found once: a channel's by its index, each
    // loop's forcing and not-heard markers by the loop.
    std::vector<int> m_anLanes;
    std::array<int, CSystem::kLoops> m_anForcingLanes;
    std::array<int, CSystem::kLoops> m_anUnheardLanes;
    int m_nProcessorLane;
};

// "At 12:03:14.250, Blue A3 (DOME LAMP) was off because Blue B1 (DOOR SW)
// was off".
std::string ExplainAt(const CSystem& system, const CLogicGraph& graph, const CRecording& recording,
                      std::uint32_t nTimeMs, short nIndex);
// The same from the recording's facts at that instant, read already.
std::string ExplainAt(const CSystem& system, const CLogicGraph& graph, const CRecording& recording,
                      const CLogicFacts& facts, std::uint32_t nTimeMs, short nIndex);
