/*
 * Reads a recording at one instant. The constructor finds each lane it needs once, and each query
 * then looks up that lane's state at the stored time. Facts() wraps State and IsForced as
 * callbacks bound to this object, so the object must outlive them. ExplainAt builds those facts
 * for a single call, or takes facts already read, and feeds them to the logic explanation in the
 * past tense, with the recording's clock text in front.
 */
#include "diagnostics/RecordedFacts.h"

#include "diagnostics/RecordingTime.h"
#include "model/LogicExplanation.h"
#include "model/System.h"

CRecordedFacts::CRecordedFacts(const CRecording& recording, std::uint32_t nTimeMs)
    : m_recording(recording), m_nTimeMs(nTimeMs),
      m_anLanes(CSystem::kChannels, CRecording::kNoLane),
      m_nProcessorLane(recording.LaneOf(ELaneKind::ProcessorOff, short{-1}, short{-1})) {
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop) {
        m_anForcingLanes[nLoop] = recording.LaneOf(ELaneKind::Forcing, nLoop, short{-1});
        m_anUnheardLanes[nLoop] = recording.LaneOf(ELaneKind::LoopUnheard, nLoop, short{-1});
    }
    const auto& lanes = recording.Lanes();
    for (int nLane = 0; nLane < recording.LaneCount(); ++nLane) {
        const CRecordedLane& lane = lanes[nLane];
        // Only channel lanes with a valid loop and an in-range channel get an index, loop *
        // kChannelsPerLoop + channel; every other index stays kNoLane.
        if (lane.eKind != ELaneKind::Channel || !CSystem::IsValidLoop(lane.nLoop) ||
            lane.nChannel < 0 || lane.nChannel >= CSystem::kChannelsPerLoop)
            continue;
        m_anLanes[lane.nLoop * CSystem::kChannelsPerLoop + lane.nChannel] = nLane;
    }
}

int CRecordedFacts::ChannelLane(short nIndex) const {
    return CSystem::IsValidIndex(nIndex) ? m_anLanes[nIndex] : CRecording::kNoLane;
}

ELogicState CRecordedFacts::State(short nIndex) const {
    const int nLane = ChannelLane(nIndex);
    if (nLane == CRecording::kNoLane)
        return ELogicState::Unknown;
    // While a loop's not-heard marker is on at this time, every channel in the loop is unknown,
    // whatever its own lane last held.
    if (m_recording.StateAt(m_anUnheardLanes[CSystem::LoopOf(nIndex)], m_nTimeMs) ==
        ERecordedState::On)
        return ELogicState::Unknown;
    switch (m_recording.StateAt(nLane, m_nTimeMs)) {
    case ERecordedState::On:
        return ELogicState::On;
    case ERecordedState::Off:
        return ELogicState::Off;
    default:
        return ELogicState::Unknown;
    }
}

bool CRecordedFacts::IsForced(short nIndex) const {
    const int nLane = ChannelLane(nIndex);
    if (nLane == CRecording::kNoLane)
        return false;
    const int nMarker = m_anForcingLanes[CSystem::LoopOf(nIndex)];
    if (m_recording.StateAt(nMarker, m_nTimeMs) != ERecordedState::On)
        return false;
    // The + 1 lets a change stamped at the instant itself count as a previous change.
    const auto nMarkerOn = m_recording.PreviousChange(nMarker, m_nTimeMs + 1);
    const auto nChanged = m_recording.PreviousChange(nLane, m_nTimeMs + 1);
    // The channel counts as forced only if it last changed at or after the marker last came on.
    // For example, with the marker on at 500 ms, a change at 520 ms counts, and a channel last
    // changed at 400 ms does not.
    return nMarkerOn && nChanged && *nChanged >= *nMarkerOn;
}

bool CRecordedFacts::IsProcessorOff() const {
    return m_recording.StateAt(m_nProcessorLane, m_nTimeMs) == ERecordedState::On;
}

CLogicFacts CRecordedFacts::Facts() const {
    CLogicFacts facts;
    facts.fnState = [this](short nIndex) { return State(nIndex); };
    facts.fnForced = [this](short nIndex) { return IsForced(nIndex); };
    facts.bProcessorOff = IsProcessorOff();
    return facts;
}

std::string ExplainAt(const CSystem& system, const CLogicGraph& graph, const CRecording& recording,
                      std::uint32_t nTimeMs, short nIndex) {
    // The facts object lives only for this call, which is long enough because the explanation is
    // built and read inside the other overload.
    const CRecordedFacts recorded(recording, nTimeMs);
    return ExplainAt(system, graph, recording, recorded.Facts(), nTimeMs, nIndex);
}

std::string ExplainAt(const CSystem& system, const CLogicGraph& graph, const CRecording& recording,
                      const CLogicFacts& facts, std::uint32_t nTimeMs, short nIndex) {
    CLogicExplanation explanation(system, graph, facts);
    explanation.SetPast(true);
    return "At " + RecordingTime::ClockText(recording.Header(), nTimeMs) + ", " +
           explanation.Line(nIndex);
}
