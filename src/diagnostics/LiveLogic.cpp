/*
 * Tracks, per channel index, what the PC knows of the controller beyond the system's stored
 * states. It keeps a forced mark set from a lamp, which OnStatusLine clears when a report
 * disagrees, and a differs flag from the last compare. State and IsForced ask the port predicate
 * on every call, so a closed port hides all of this without clearing it. ForgetController clears
 * the forced marks and the processor-off flag for a new opening.
 */
#include "diagnostics/LiveLogic.h"

#include "model/System.h"

CLiveLogic::CLiveLogic(const CSystem& system, CLoopReports::CActions actions,
                       std::function<bool()> fnPortOpen)
    : m_system(system), m_reports(std::move(actions)), m_fnPortOpen(std::move(fnPortOpen)),
      m_anForced(CSystem::kChannels, -1), m_abDiffers(CSystem::kChannels, false) {}

ELogicState CLiveLogic::State(short nIndex) const {
    if (!CSystem::IsValidIndex(nIndex) || !IsPortOpen())
        return ELogicState::Unknown;
    const short nLoop = CSystem::LoopOf(nIndex);
    // A loop with no report yet gives Unknown rather than the system's stored, possibly stale,
    // state.
    if (!m_reports.HasReported(nLoop))
        return ELogicState::Unknown;
    const bool bOn = m_system.GetChannelStateAt(CSystem::ModuleOf(nIndex),
                                                CSystem::ChannelOf(nIndex), nLoop) != 0;
    return bOn ? ELogicState::On : ELogicState::Off;
}

CLogicFacts CLiveLogic::Facts() const {
    CLogicFacts facts;
    // The lambdas capture this rather than copies, so the facts follow later forced and differing
    // changes; bProcessorOff, in contrast, is copied when Facts is called.
    facts.fnState = [this](short nIndex) { return State(nIndex); };
    facts.fnForced = [this](short nIndex) { return IsForced(nIndex); };
    facts.fnDiffers = [this](short nIndex) {
        return CSystem::IsValidIndex(nIndex) && m_abDiffers[nIndex];
    };
    facts.bProcessorOff = m_bProcessorOff;
    return facts;
}

void CLiveLogic::SetForced(short nIndex, bool bOn) {
    if (CSystem::IsValidIndex(nIndex))
        m_anForced[nIndex] = bOn ? 1 : 0;
}

void CLiveLogic::OnStatusLine(short nLoop) {
    if (!CSystem::IsValidLoop(nLoop))
        return;
    for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule) {
        for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel) {
            signed char& nForced = m_anForced[CSystem::MakeIndex(nLoop, nModule, nChannel)];
            const int nState = m_system.GetChannelStateAt(nModule, nChannel, nLoop) != 0 ? 1 : 0;
            // Example: a channel forced to 1 whose status line now reports 0 drops back to -1,
            // while one still reporting 1 stays forced.
            if (nForced >= 0 && nForced != nState)
                nForced = -1;
        }
    }
}

// With the port closed nothing holds a forced state: the marks count only
// while it stays open, and a new opening forgets them.
bool CLiveLogic::IsForced(short nIndex) const {
    return CSystem::IsValidIndex(nIndex) && IsPortOpen() && m_anForced[nIndex] >= 0;
}

void CLiveLogic::SetDiffering(const std::vector<short>& anChannels) {
    // Every earlier mark is cleared first, so the list given replaces the last compare's result
    // instead of adding to it.
    m_abDiffers.assign(CSystem::kChannels, false);
    for (short nIndex : anChannels)
        if (CSystem::IsValidIndex(nIndex))
            m_abDiffers[nIndex] = true;
}

void CLiveLogic::ForgetController() {
    m_anForced.assign(CSystem::kChannels, -1);
    m_bProcessorOff = false;
}
