/*
 * Builds the controller's fresh contents and applies the PC's writing frames to memory. Default
 * labels are formatted once into a static table and copied on every ResetToDefaults. Fresh holds
 * one reset memory, which the default constructor copies and the memory file compares against.
 * Store switches on the frame kind and writes the frame's value or text to the indexed field.
 */
#include "ControllerMemory.h"

#include "model/System.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The labels of a fresh memory in its own order, formatted once for every
// reset.
struct CDefaultLabels {
    std::string astrChannel[CControllerMemory::kChannels];
    std::string astrModule[CControllerMemory::kModuleSlots];
    std::string astrSys[CControllerMemory::kSysLabels];
};

const CDefaultLabels& DefaultLabels() {
    // The table is built on the first call and kept on the heap; initializing a function-local
    // static happens only once, even with several threads.
    static const auto pLabels = [] {
        auto pMade = std::make_unique<CDefaultLabels>();
        for (int nIndex = 0; nIndex < CControllerMemory::kChannels; ++nIndex) {
            // CSystem splits each flat index 0..959 into module, channel and loop for the default
            // label.
            const auto nShort = static_cast<short>(nIndex);
            pMade->astrChannel[nIndex] = CSystem::DefaultChannelLabel(
                CSystem::ModuleOf(nShort), CSystem::ChannelOf(nShort), CSystem::LoopOf(nShort));
        }
        for (int nSlot = 0; nSlot < CControllerMemory::kModuleSlots; ++nSlot) {
            // Slot 35, for example, gives 35 % 16 = 3 as the first argument and 35 / 16 = 2 as the
            // second.
            pMade->astrModule[nSlot] = CSystem::DefaultModuleLabel(
                static_cast<short>(nSlot % CControllerMemory::kModules),
                static_cast<short>(nSlot / CControllerMemory::kModules));
        }
        for (int nLabel = 0; nLabel < CControllerMemory::kSysLabels; ++nLabel) {
            pMade->astrSys[nLabel] = CSystem::DefaultSysLabel(static_cast<short>(nLabel));
        }
        return pMade;
    }();
    return *pLabels;
}

} // namespace

const CControllerMemory& CControllerMemory::Fresh() {
    // Built through the private tag constructor: the default constructor copies Fresh, so using it
    // here would call Fresh again from inside its own initialization.
    static const std::unique_ptr<const CControllerMemory> pFresh(
        new CControllerMemory(CResetTag{}));
    return *pFresh;
}

void CControllerMemory::ResetToDefaults() {
    const CDefaultLabels& labels = DefaultLabels();
    // The module link, the processor flag and the loop reports are not reset here; they keep their
    // values.
    std::fill(std::begin(m_aEquation), std::end(m_aEquation), CEquationBlock());
    std::fill(std::begin(m_abChannelState), std::end(m_abChannelState), false);
    std::copy(std::begin(labels.astrChannel), std::end(labels.astrChannel),
              std::begin(m_astrChannelLabel));
    std::copy(std::begin(labels.astrModule), std::end(labels.astrModule),
              std::begin(m_astrModuleLabel));
    std::copy(std::begin(labels.astrSys), std::end(labels.astrSys), std::begin(m_astrSysLabel));
    for (int nTimer = 0; nTimer < kTimers; ++nTimer) {
        // Timers whose index ends in 0 to 5 are fast and reload 100; those ending in 6 to 9 reload
        // 1.
        m_anTimerReload[nTimer] = DefaultReloadCount(nTimer);
        m_anTimerCurrent[nTimer] = 0;
    }
    m_bSleepEnabled = false;
    m_nSleepWakeUp = 10;
    m_nSleepInactivity = 2;
    for (int nPair = 0; nPair < kPairs; ++nPair) {
        // 0xFF means the pair has no channel on that side, and DrivePairs then leaves it alone.
        m_anHiSpeedInput[nPair] = kNoPairChannel;
        m_anHiSpeedOutput[nPair] = kNoPairChannel;
    }
}

bool CControllerMemory::Store(const CFrame& frame) {
    const int nTarget = frame.m_nTarget;
    // Only the value's low byte is kept, so 0x1FF is stored as 0xFF.
    const auto nValue = static_cast<uint8_t>(frame.m_nValue);
    switch (frame.m_kind) {
    case EFrameKind::SetModuleLink:
        // Any nonzero value turns the link on.
        m_bModuleLink = nValue != 0;
        return true;
    case EFrameKind::WriteEquation:
        m_aEquation[nTarget] = frame.m_block;
        return true;
    case EFrameKind::SetSleepEnabled:
        m_bSleepEnabled = nValue != 0;
        return true;
    case EFrameKind::SetSleepWakeUp:
        m_nSleepWakeUp = nValue;
        return true;
    case EFrameKind::SetSleepInactivity:
        m_nSleepInactivity = nValue;
        return true;
    case EFrameKind::SetHiSpeedInput:
        m_anHiSpeedInput[nTarget] = nValue;
        return true;
    case EFrameKind::SetHiSpeedOutput:
        m_anHiSpeedOutput[nTarget] = nValue;
        return true;
    case EFrameKind::SetTimerReload:
        m_anTimerReload[nTarget] = nValue;
        return true;
    case EFrameKind::SetTimerCurrent:
        m_anTimerCurrent[nTarget] = nValue;
        return true;
    case EFrameKind::SetChannelLabel:
        m_astrChannelLabel[nTarget] = frame.m_strText;
        return true;
    case EFrameKind::SetModuleLabel:
        m_astrModuleLabel[nTarget] = frame.m_strText;
        return true;
    case EFrameKind::SetSysLabel:
        m_astrSysLabel[nTarget] = frame.m_strText;
        return true;
    default:
        // Any other frame kind leaves the memory as it was; Load reports such a line as damaged.
        return false;
    }
}
