/*
 * Runs multi-item transfers to and from the controller by calling the per-item Send and Read
 * methods in turn over sleep settings, high speed pairs, timers, labels and equations. Many of
 * them work through the current loop, module and channel in m_system, so the sequences set those
 * one by one and put the saved selection back afterwards. Send sequences stop at the first refusal
 * in their scope and record what was left out with NoteUnsent; Read sequences go on past failures
 * and only report whether every item was read. Most end with ShowLinkIdle, and callers collect the
 * notes through TakeUnsent and TakeNearest, which also empty them.
 */
#include "link/ControllerProtocol.h"

#include "link/ControllerProtocolFormat.h"
#include "link/LinkHost.h"
#include "model/ChannelNames.h"
#include "model/System.h"

#include <utility>

using namespace ControllerProtocolFormat;

// --- sequences ---

bool CControllerProtocol::SendSleepMode() {
    // What is left out when each field is refused: it and those after it.
    const struct {
        // The per-field sender, called on this object through the member pointer.
        bool (CControllerProtocol::*pfnSend)();
        // Phrase noted as unsent when this field is refused; it covers this field and every field
        // after it.
        const char* szUnsent;
        // Passed on to NoteUnsent with the phrase, since the second entry names two intervals.
        bool bPlural;
    } aFields[] = {
        {&CControllerProtocol::SendSleepEnabled, "sleep mode", false},
        {&CControllerProtocol::SendSleepWakeUp, "the sleep mode wake-up and inactivity intervals",
         true},
        {&CControllerProtocol::SendSleepInactivity, "the sleep mode inactivity interval", false},
    };
    // Stays true when every field is accepted; otherwise it holds the first refusal, because the
    // loop breaks right after it.
    bool bOk = true;
    for (const auto& field : aFields) {
        bOk = (this->*field.pfnSend)();
        if (!bOk) {
            NoteUnsent(field.szUnsent, field.bPlural);
            break;
        }
    }
    ShowLinkIdle();
    return bOk;
}

bool CControllerProtocol::ReadSleepMode() {
    // Each reader is called before the running result in the && so a failed field does not
    // short-circuit the fields after it; every field is still read.
    bool bAllRead = ReadSleepEnabled();
    bAllRead = ReadSleepWakeUp() && bAllRead;
    bAllRead = ReadSleepInactivity() && bAllRead;
    ShowLinkIdle();
    return bAllRead;
}

bool CControllerProtocol::SendHiSpeedPairs() {
    bool bOk = true;
    // A failure ends the loop through the condition, so later pairs are neither sent nor delayed.
    for (short nPair = 0; bOk && nPair < CSystem::kHiSpeedPairs; ++nPair) {
        // The output half is sent only when the input half was accepted. The note uses a 1-based
        // number: a failure at nPair 2 records pairs from pair 3 on.
        bOk = SendHiSpeedInput(nPair) && SendHiSpeedOutput(nPair);
        if (bOk)
            LinkDelay();
        else
            NoteUnsent(Format("high speed pairs from pair %d on", nPair + 1));
    }
    ShowLinkIdle();
    return bOk;
}

bool CControllerProtocol::ReadHiSpeedPairs() {
    bool bAllRead = true;
    // Both halves of every pair are read whatever happened before, and the delay runs after each
    // pair even when a read fails.
    for (short nPair = 0; nPair < CSystem::kHiSpeedPairs; ++nPair) {
        bAllRead = ReadHiSpeedInput(nPair) && bAllRead;
        bAllRead = ReadHiSpeedOutput(nPair) && bAllRead;
        LinkDelay();
    }
    ShowLinkIdle();
    return bAllRead;
}

bool CControllerProtocol::SendTimers(short nFirst, short nCount) {
    bool bOk = true;
    // nFirst and nCount pick a run of timers, so one module's timers can be sent as well as all of
    // them. Only the reload result decides whether the run goes on.
    for (short nTimer = nFirst; bOk && nTimer < nFirst + nCount; ++nTimer) {
        bOk = SendTimerReload(nTimer);
        if (bOk)
            SendTimerCurrent(nTimer);
        else
            NoteUnsent("timers from " + ChannelNames::TimerTitle(nTimer) + " on");
    }
    ShowLinkIdle();
    return bOk;
}

bool CControllerProtocol::ReadTimers(short nFirst, short nCount) {
    bool bAllRead = true;
    for (short nTimer = nFirst; nTimer < nFirst + nCount; ++nTimer) {
        // A value that was read is stored through the count-based setters; a value that was not is
        // reported by NotRead, and its result joins bAllRead while the loop carries on.
        if (std::optional<short> nReload = ReadTimerReload(nTimer))
            m_system.SetTimerReloadFromCount(nTimer, *nReload);
        else
            bAllRead = NotRead(ChannelNames::TimerTitle(nTimer) + " reload") && bAllRead;
        if (std::optional<short> nCurrent = ReadTimerCurrent(nTimer))
            m_system.SetTimerCurrentFromCount(nTimer, *nCurrent);
        else
            bAllRead = NotRead(ChannelNames::TimerTitle(nTimer) + " current value") && bAllRead;
    }
    ShowLinkIdle();
    return bAllRead;
}

bool CControllerProtocol::SendAllTimers() { return SendTimers(0, CSystem::kTimers); }

bool CControllerProtocol::SendAllTimersShowingPhase() {
    ShowProgress(kTransmittingTimersText);
    return SendAllTimers();
}

bool CControllerProtocol::ReadAllTimers() { return ReadTimers(0, CSystem::kTimers); }

bool CControllerProtocol::SendModuleTimers() {
    // The timers of the current module are the run starting at module times kChannelsPerModule,
    // one per channel.
    return SendTimers(static_cast<short>(m_system.GetCurModule() * CSystem::kChannelsPerModule),
                      CSystem::kChannelsPerModule);
}

bool CControllerProtocol::ReadModuleTimers() {
    return ReadTimers(static_cast<short>(m_system.GetCurModule() * CSystem::kChannelsPerModule),
                      CSystem::kChannelsPerModule);
}

// Sends each wanted channel of the current module and loop by making it the current channel and
// calling pfnSend, which works on that selection. A null pfnWanted sends every channel. On a
// refusal, m_strStoppedAt holds that channel's designation for the caller's note, and the bOk test
// in the loop condition stops the channels after it.
bool CControllerProtocol::SendModuleChannels(bool (CControllerProtocol::*pfnSend)(),
                                             bool (CSystem::*pfnWanted)(short, short, short)
                                                 const) {
    short nSavedChannel = m_system.GetCurChannel();
    short nModule = m_system.GetCurModule();
    short nLoop = m_system.GetCurLoop();
    bool bOk = true;
    for (short nChannel = 0; bOk && nChannel < CSystem::kChannelsPerModule; ++nChannel) {
        // Channels that are not wanted are skipped without changing bOk.
        if (pfnWanted && !(m_system.*pfnWanted)(nModule, nChannel, nLoop))
            continue;
        m_system.SetCurChannel(nChannel);
        bOk = (this->*pfnSend)();
        if (!bOk)
            m_strStoppedAt = CSystem::ChannelDesignation(nModule, nChannel);
    }
    // The saved channel is put back whether or not the loop stopped early.
    m_system.SetCurChannel(nSavedChannel);
    ShowLinkIdle();
    return bOk;
}

bool CControllerProtocol::SendModuleChannelLabels() {
    // With nullptr every channel is sent, custom or not.
    bool bOk = SendModuleChannels(&CControllerProtocol::SendChannelLabel, nullptr);
    if (!bOk)
        NoteUnsent(CSystem::GetLoopName(m_system.GetCurLoop()) + " channel labels from " +
                   m_strStoppedAt + " on");
    return bOk;
}

bool CControllerProtocol::SendModuleCustomChannelLabels() {
    // No note here: when this is the ForEachModule step, ForEachModule writes the note from
    // m_strStoppedAt.
    return SendModuleChannels(&CControllerProtocol::SendChannelLabel,
                              &CSystem::IsChannelLabelCustom);
}

bool CControllerProtocol::ReadModuleChannelLabels() {
    // Every channel is read regardless of failures, with the current channel set for
    // ReadChannelLabel and restored afterwards.
    short nSavedChannel = m_system.GetCurChannel();
    bool bAllRead = true;
    for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel) {
        m_system.SetCurChannel(nChannel);
        bAllRead = ReadChannelLabel() && bAllRead;
        LinkDelay();
    }
    m_system.SetCurChannel(nSavedChannel);
    ShowLinkIdle();
    return bAllRead;
}

// A failure ends the rest of its loop; the next loop is still sent.
bool CControllerProtocol::SendModuleLabels(bool bCustomOnly) {
    ShowProgress("Transmitting module labels to DVX CPU...");
    bool bAllOk = true;
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop) {
        for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule) {
            if (bCustomOnly && !m_system.IsModuleLabelCustom(nModule, nLoop))
                continue;
            // The break leaves only the module loop, so the next loop starts again from its first
            // module.
            if (!SendModuleLabel(nModule, nLoop)) {
                NoteUnsent(CSystem::GetLoopName(nLoop) + " module labels from module " +
                           CSystem::ModuleLetter(nModule) + " on");
                bAllOk = false;
                break;
            }
        }
    }
    ShowLinkIdle();
    return bAllOk;
}

bool CControllerProtocol::SendAllModuleLabels() { return SendModuleLabels(false); }

bool CControllerProtocol::SendCustomModuleLabels() { return SendModuleLabels(true); }

bool CControllerProtocol::ReadAllModuleLabels() {
    bool bAllRead = true;
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop) {
        for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule) {
            bAllRead = ReadModuleLabel(nModule, nLoop) && bAllRead;
            LinkDelay();
        }
    }
    ShowLinkIdle();
    return bAllRead;
}

bool CControllerProtocol::SendSysLabels() {
    ShowProgress("Transmitting system labels to DVX CPU ...");
    bool bOk = true;
    for (short nLabel = 0; bOk && nLabel < CSystem::kSysLabels; ++nLabel) {
        bOk = SendSysLabel(nLabel);
        if (!bOk)
            NoteUnsent(Format("system labels from label %d on", nLabel + 1));
    }
    ShowLinkIdle();
    return bOk;
}

bool CControllerProtocol::ReadSysLabels() {
    // Anything left in the ring is dropped so that the first answer read belongs to the first
    // request.
    Flush();
    bool bAllRead = true;
    for (short nLabel = 0; nLabel < CSystem::kSysLabels; ++nLabel) {
        // The label index goes out as two uppercase hex digits; label 10 is requested as ":V0A"
        // followed by a carriage return.
        SendFrame(Format(":V%02X\r", Low16(nLabel)));
        ShowLinkStatus(Format(CLinkHost::kReceivingSysLabelText, nLabel));
        // The answer is read even when an earlier label failed; the && order keeps
        // ReadSysLabelAnswer from being short-circuited.
        bAllRead = ReadSysLabelAnswer(nLabel) && bAllRead;
        LinkDelay();
    }
    ShowLinkIdle();
    return bAllRead;
}

// Makes each module of the first nLoops loops current in turn, then puts the
// selected loop and module back. A module that fails ends the rest of its
// loop (unless bGoOn), which is noted as szSent from where it stopped; the
// next loop still runs.
bool CControllerProtocol::ForEachModule(short nLoops, bool (CControllerProtocol::*pfnModule)(),
                                        bool bGoOn, const char* szSent) {
    short nSavedLoop = m_system.GetCurLoop();
    short nSavedModule = m_system.GetCurModule();
    bool bAllOk = true;
    for (short nLoop = 0; nLoop < nLoops; ++nLoop) {
        m_system.SetCurLoop(nLoop);
        for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule) {
            m_system.SetCurModule(nModule);
            // pfnModule sees the loop and module set just above as current.
            if (!(this->*pfnModule)()) {
                bAllOk = false;
                // Read sequences pass bGoOn so every module is still tried; only the overall
                // result records the failure.
                if (bGoOn)
                    continue;
                // A null szSent, as the readers pass, records nothing; send steps fill
                // m_strStoppedAt before they fail, which the note uses.
                if (szSent)
                    NoteUnsent(CSystem::GetLoopName(nLoop) + " " + szSent + " from " +
                               m_strStoppedAt + " on");
                break;
            }
        }
    }
    m_system.SetCurLoop(nSavedLoop);
    m_system.SetCurModule(nSavedModule);
    return bAllOk;
}

// A failure ends the labels still to come: the module labels after the
// channel labels, the system labels after both.
bool CControllerProtocol::SendAllLabels() {
    ShowProgress("Transmitting channel labels to DVX CPU ...");
    // ForEachModule already notes, per loop, which channel labels were left out.
    bool bOk = ForEachModule(CSystem::kLoops, &CControllerProtocol::SendModuleCustomChannelLabels,
                             false, "channel labels");
    // After a channel label failure the module labels are noted as unsent, and the short-circuit
    // below skips sending them.
    if (!bOk)
        NoteUnsent("module labels");
    // Once bOk is false, the system labels are noted and skipped as well, so one failure marks
    // every label group that comes after it.
    bOk = bOk && SendCustomModuleLabels();
    if (!bOk)
        NoteUnsent("system labels");
    bOk = bOk && SendSysLabels();
    ShowLinkIdle();
    return bOk;
}

bool CControllerProtocol::ReadAllLabels() {
    bool bAllRead =
        ForEachModule(CSystem::kLoops, &CControllerProtocol::ReadModuleChannelLabels, true);
    bAllRead = ReadAllModuleLabels() && bAllRead;
    bAllRead = ReadSysLabels() && bAllRead;
    ShowLinkIdle();
    return bAllRead;
}

bool CControllerProtocol::SendModuleEquations() {
    // Unlike the defined-only variant, every channel is sent, and the note is written here because
    // no ForEachModule runs around this call.
    bool bOk = SendModuleChannels(&CControllerProtocol::SendEquation, nullptr);
    if (!bOk)
        NoteUnsent(CSystem::GetLoopName(m_system.GetCurLoop()) + " equations from " +
                   m_strStoppedAt + " on");
    return bOk;
}

bool CControllerProtocol::SendModuleDefinedEquations() {
    // Only equations that IsEquationDefined reports for the channel are sent.
    return SendModuleChannels(&CControllerProtocol::SendEquation, &CSystem::IsEquationDefined);
}

bool CControllerProtocol::SendAllEquations() {
    ShowProgress("Transmitting Booleans to DVX CPU ...");
    // Only the first kEquationLoops loops take part, not all kLoops.
    bool bAllOk =
        ForEachModule(CSystem::kEquationLoops, &CControllerProtocol::SendModuleDefinedEquations,
                      false, "equations");
    ShowLinkIdle();
    return bAllOk;
}

bool CControllerProtocol::ReadModuleEquations() {
    short nSavedChannel = m_system.GetCurChannel();
    bool bAllRead = true;
    for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel) {
        m_system.SetCurChannel(nChannel);
        bAllRead = ReadEquation() && bAllRead;
        LinkDelay();
    }
    m_system.SetCurChannel(nSavedChannel);
    ShowLinkIdle();
    return bAllRead;
}

bool CControllerProtocol::ReadAllEquations() {
    bool bAllRead =
        ForEachModule(CSystem::kEquationLoops, &CControllerProtocol::ReadModuleEquations, true);
    ShowLinkIdle();
    return bAllRead;
}

// SendEquation works on the current selection, so all three parts are switched to the target and
// then put back, whatever SendEquation returned.
bool CControllerProtocol::SendEquationAt(short nModule, short nChannel, short nLoop) {
    short nSavedLoop = m_system.GetCurLoop();
    short nSavedModule = m_system.GetCurModule();
    short nSavedChannel = m_system.GetCurChannel();
    m_system.SetCurLoop(nLoop);
    m_system.SetCurModule(nModule);
    m_system.SetCurChannel(nChannel);
    bool bOk = SendEquation();
    m_system.SetCurLoop(nSavedLoop);
    m_system.SetCurModule(nSavedModule);
    m_system.SetCurChannel(nSavedChannel);
    return bOk;
}

// --- what a sequence left out ---

void CControllerProtocol::NoteUnsent(const std::string& strWhat, bool bPlural) {
    // Nothing is recorded while m_bCounting is set, so a counting pass leaves the unsent list
    // unchanged.
    if (!m_bCounting)
        m_aUnsent.push_back({strWhat, bPlural});
}

std::vector<CControllerProtocol::CUnsent> CControllerProtocol::TakeUnsent() {
    // Hands the collected notes to the caller and leaves the member empty, so a second call
    // returns nothing new.
    return std::exchange(m_aUnsent, {});
}

void CControllerProtocol::NoteNearest(const std::string& strText) {
    // Empty text is ignored, and like NoteUnsent nothing is kept while counting.
    if (!m_bCounting && !strText.empty())
        m_astrNearest.push_back(strText);
}

std::vector<std::string> CControllerProtocol::TakeNearest() {
    return std::exchange(m_astrNearest, {});
}
