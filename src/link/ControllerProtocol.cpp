/*
 * Holds the protocol object's port flag, its frame sending and its single-frame operations. Each
 * operation builds a frame text and sends it through Exchange, optionally flushing first. It then
 * reads the answer with one of the readers and stores the result in the system record only when
 * the answer had its expected form; NotRead traces the rest. SendFrame is where every frame
 * passes: it drops frames while the link flag is clear, counts them during a counting run, and
 * otherwise moves the progress bar and writes through the host. Host() falls back to a closed
 * host, so calls made before a host is set go nowhere.
 */
#include "link/ControllerProtocol.h"

#include "link/ControllerProtocolFormat.h"
#include "link/LinkHost.h"
#include "model/CodePage.h"
#include "model/CountRangeText.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "model/TimerCount.h"
#include "model/Trim.h"

#include <algorithm>

using namespace ControllerProtocolFormat;

namespace {

// Stands in until the window that owns the port exists: a port that is
// closed, so frames go nowhere and no wait starts.
class CClosedHost : public CLinkHost {
public:
    void WriteFrame(const std::string&) override {}
    bool PumpEvents() override { return false; }
    void WaitForEvent(std::chrono::milliseconds) override {}
    bool IsPortOpen() const override { return false; }
    void ShowSendMark() override {}
    void ShowLinkIdle() override {}
    void ShowLinkStatus(const std::string&) override {}
    void ShowProgress(const std::string&) override {}
    void ShowNotAnswering(bool) override {}
    void ShowFrameProgress(int, int, std::chrono::milliseconds) override {}
    void AddOutboundLine(const std::string&) override {}
    void AddInboundLine(const std::string&) override {}
};

// Pump passes allowed per round of the system's delay count: a delay count of 3 allows at most 30
// passes in LinkDelay.
constexpr int kPumpsPerDelayRound = 10;

} // namespace

CControllerProtocol::CControllerProtocol(CSystem& system, CShellServices& shell, CLinkHost* pHost)
    : m_system(system), m_shell(shell), m_pHost(pHost) {
    // The destructor clears this registration again, so the system is not left pointing at a
    // destroyed protocol.
    m_system.SetLinkControl(this);
}

CControllerProtocol::~CControllerProtocol() { m_system.SetLinkControl(nullptr); }

void CControllerProtocol::SetPortOpen(bool bOpen) {
    // Worked out before the flag is overwritten: setting the port open twice tells observers once.
    const bool bChanged = bOpen != (m_bPortOpen != 0);
    // Only a closed-to-open change counts as a new opening. A command scope that began on opening
    // 2 finds m_nOpening at 3 after a close and reopen, and is cut off.
    if (bOpen && !m_bPortOpen)
        ++m_nOpening;
    m_bPortOpen = bOpen;
    // The forwarded reader gets the same flag, so its waits end too when the port closes.
    if (m_pForward)
        m_pForward->SetPortOpen(bOpen);
    if (bChanged)
        Tell([bOpen](CLinkObserver& observer) { observer.OnPortOpenChanged(bOpen); });
}

void CControllerProtocol::AddObserver(CLinkObserver* pObserver) {
    // Null and duplicate observers are ignored, so each added observer is told each event once.
    if (pObserver &&
        std::find(m_apObservers.begin(), m_apObservers.end(), pObserver) == m_apObservers.end())
        m_apObservers.push_back(pObserver);
}

void CControllerProtocol::RemoveObserver(CLinkObserver* pObserver) {
    // Erase-remove takes out the pointer wherever it stands; removing one never added changes
    // nothing.
    m_apObservers.erase(std::remove(m_apObservers.begin(), m_apObservers.end(), pObserver),
                        m_apObservers.end());
}

CLinkHost& CControllerProtocol::Host() const {
    // One closed host, built on first use, serves every instance that has no host.
    static CClosedHost closedHost;
    return m_pHost ? *m_pHost : closedHost;
}

// --- port and message pumping ---

bool CControllerProtocol::IsPortOpen() const { return Host().IsPortOpen(); }

// A device that vanished ends the waits as closing the port does.
bool CControllerProtocol::IsLinkOpen() const { return GetPortOpen() && Host().IsPortOpen(); }

bool CControllerProtocol::PumpMessages() { return Host().PumpEvents(); }

// Lets the events that are waiting be dispatched between exchanges. Once a
// pass finds nothing to dispatch the queue is empty, and pumping on would
// only spin the processor; a queue that never empties is still left after
// the same number of passes as ever.
void CControllerProtocol::LinkDelay() {
    // A delay count of zero or less gives no passes, so the delay returns at once.
    const int nMaxPumps = CSystem::GetDelayCount() * kPumpsPerDelayRound;
    for (int i = 0; i < nMaxPumps; ++i) {
        if (!PumpMessages())
            return;
    }
}

bool CControllerProtocol::ShowProgress(const std::string& strText) {
    Host().ShowProgress(strText);
    return true;
}

// The counting run talks to a closed port, so readers end at once and
// nothing reaches the window; only the frames are counted, by SendFrame.
CTransferProgress::CCount
CControllerProtocol::CountFrames(const std::function<void()>& fnSequence) {
    // Swapped in for the real host, so every read in the sequence ends at once and nothing is
    // shown or written.
    static CClosedHost closedHost;
    CLinkHost* pHost = m_pHost;
    // Host and flag are saved here and put back after the run.
    int32_t bPortOpen = m_bPortOpen;
    m_pHost = &closedHost;
    // Forced open so SendFrame gets past its open test and reaches the counting branch.
    m_bPortOpen = 1;
    m_bCounting = true;
    // Reset so each run counts from zero; SendFrame adds to it.
    m_counted = {};
    fnSequence();
    m_bCounting = false;
    m_bPortOpen = bPortOpen;
    m_pHost = pHost;
    return m_counted;
}

void CControllerProtocol::StartProgress(const CTransferProgress::CCount& total) {
    // The bar starts from the counted totals at the time given by m_fnNow, from which the time
    // left is estimated as frames go out.
    m_progress.Start(total, m_fnNow());
    ShowFrameProgress();
}

void CControllerProtocol::EndProgress() {
    // Only a started progress is finished, so EndProgress without StartProgress shows nothing.
    if (!m_progress.IsActive())
        return;
    m_progress.Finish();
    ShowFrameProgress();
}

void CControllerProtocol::RunWithProgress(const std::function<void()>& fnSequence) {
    // The sequence runs twice: first against the closed host for the totals, then for real.
    StartProgress(CountFrames(fnSequence));
    fnSequence();
    EndProgress();
}

void CControllerProtocol::ShowFrameProgress() {
    Host().ShowFrameProgress(m_progress.GetFramesDone(), m_progress.GetTotalFrames(),
                             m_progress.GetTimeLeft());
}

void CControllerProtocol::ShowLinkIdle() {
    // Indications are shown only while the link flag is open, so a closed or cut-off command
    // leaves the indicator alone.
    if (GetPortOpen())
        Host().ShowLinkIdle();
}

void CControllerProtocol::ShowLinkStatus(const std::string& strText) {
    if (GetPortOpen())
        Host().ShowLinkStatus(strText);
}

// --- single frames ---

void CControllerProtocol::SendFrame(const std::string& strFrame) {
    // A closed or cut-off link drops the frame before the ring or the counts are touched.
    if (!GetPortOpen())
        return;
    if (m_bCounting) {
        // Counted, not written: ":J\r" adds one frame and three bytes.
        ++m_counted.nFrames;
        m_counted.nBytes += strFrame.size();
        return;
    }
    Host().TakeWaitingInput();
    // Tested again after the waiting input is taken, so a link that closed meanwhile writes
    // nothing.
    if (!GetPortOpen())
        return;
    DiscardUnread();
    // The not-answering delay counts from this write.
    m_lastHeard = Clock::now();
    // The bar moves by the frame's size only between StartProgress and EndProgress.
    if (m_progress.IsActive()) {
        m_progress.OnFrame(strFrame.size(), m_fnNow());
        ShowFrameProgress();
    }
    Host().AddOutboundLine(strFrame);
    Host().WriteFrame(strFrame);
    Host().ShowSendMark();
}

void CControllerProtocol::Exchange(const std::string& strFrame, bool bFlush) {
    if (bFlush)
        Flush();
    SendFrame(strFrame);
}

bool CControllerProtocol::AckFrame(const std::string& strFrame, bool bFlush) {
    Exchange(strFrame, bFlush);
    // ReadOk runs even in a counting run, where it ends at once against the closed host.
    bool bOk = ReadOk();
    ShowLinkIdle();
    // A counted sequence goes on as if the controller had acknowledged.
    return bOk || m_bCounting;
}

bool CControllerProtocol::LineEndFrame(const std::string& strFrame, bool bFlush) {
    Exchange(strFrame, bFlush);
    // The answer's content is not checked: the frame's result is true whatever came back.
    WaitLineEnd();
    ShowLinkIdle();
    return true;
}

std::optional<short> CControllerProtocol::HexFrame(const std::string& strFrame, bool bFlush) {
    Exchange(strFrame, bFlush);
    std::optional<short> value = ReadHexByte();
    // Runs even when no byte was read, so the rest of the line is taken; a byte followed by stray
    // characters yields no value.
    if (!ReadAnswerEnd())
        value.reset();
    return value;
}

// A port that closed ends every read alike, so only a malformed answer is
// worth naming.
bool CControllerProtocol::NotRead(const std::string& strField) {
    if (IsLinkOpen())
        m_shell.Trace("Malformed answer from the DVX CPU, not stored: " + strField + "\n");
    // Returns false so callers can return its result directly.
    return false;
}

std::string CControllerProtocol::CurChannelName() const {
    return CSystem::GetLoopName(m_system.GetCurLoop()) + " " +
           CSystem::ChannelDesignation(m_system.GetCurModule(), m_system.GetCurChannel());
}

bool CControllerProtocol::QueryModuleLink() {
    // No flush: characters already waiting stay in the ring for the reader.
    Exchange(kLinkQueryFrame, false);
    std::optional<bool> bit = ReadBit();
    ShowLinkIdle();
    if (!bit)
        return NotRead("module link state");
    // Only a 0 or 1 actually read changes the link state.
    m_system.SetLinkActive(*bit);
    return true;
}

bool CControllerProtocol::StartModuleLink() { return LineEndFrame(":I1\r"); }

bool CControllerProtocol::StopModuleLink() { return LineEndFrame(":I0\r"); }

bool CControllerProtocol::ReadProcessorTime() {
    std::optional<short> value = HexFrame(":J\r", false);
    ShowLinkIdle();
    if (!value)
        return NotRead("Boolean processor time");
    m_system.SetBoolProcTime(*value);
    return true;
}

// Pause and continue each go out twice; every copy has its own answer line.
bool CControllerProtocol::SendTwice(const std::string& strFrame) {
    // Each copy is flushed before it goes and waits for its line end, so the two answers do not
    // mix.
    for (int i = 0; i < 2; ++i) {
        Exchange(strFrame, true);
        WaitLineEnd();
    }
    ShowLinkIdle();
    return true;
}

bool CControllerProtocol::SendPause() {
    const bool bSent = SendTwice(":E0\r");
    // Tell, not TellIfOpen: observers hear of the pause even when the port was closed and nothing
    // went out.
    Tell([](CLinkObserver& observer) { observer.OnLinkPaused(true); });
    return bSent;
}

bool CControllerProtocol::SendContinue() {
    const bool bSent = SendTwice(":E1\r");
    Tell([](CLinkObserver& observer) { observer.OnLinkPaused(false); });
    return bSent;
}

// Observers are told of a frame that went out even when its answer did not
// come: the controller may well have taken it.
bool CControllerProtocol::SendBoolProcessor(bool bOn) {
    const bool bSent = LineEndFrame(bOn ? ":P1\r" : ":P0\r");
    TellIfOpen([bOn](CLinkObserver& observer) { observer.OnProcessorSwitched(bOn); });
    return bSent;
}

bool CControllerProtocol::SendLoopMonitor(short nLoop, bool bOn) {
    // The loop is one hex digit: loop 2 switched on gives ":L21\r".
    const bool bSent = LineEndFrame(Format(":L%01X%c\r", Low16(nLoop), bOn ? '1' : '0'));
    TellIfOpen(
        [nLoop, bOn](CLinkObserver& observer) { observer.OnLoopMonitorSwitched(nLoop, bOn); });
    return bSent;
}

bool CControllerProtocol::SendChannelState(short nLoop, short nModule, short nChannel, int nState) {
    short nIndex = CSystem::MakeIndex(nLoop, nModule, nChannel);
    // Not flushed first; any non-zero state sends 1, so index 0x1A5 with state 5 gives ":S1A51\r".
    const bool bSent = LineEndFrame(Format(":S%03X%01X\r", Low16(nIndex), nState ? 1u : 0u), false);
    TellIfOpen([nIndex, nState](CLinkObserver& observer) {
        observer.OnChannelForced(nIndex, nState != 0);
    });
    return bSent;
}

bool CControllerProtocol::ClearCpuMemory() {
    ShowProgress("Clearing DVX CPU memory ...");
    return AckFrame(":CA\r");
}

// A block that is not whole stores none of its fields; a term that is not a
// channel index stores no term.
bool CControllerProtocol::ReadEquation() {
    // Asks for the current channel's equation, with the ring flushed first.
    Exchange(Format(":B%03X\r", Low16(m_system.GetCurIndex())), true);
    short anFlags[3] = {};
    short anTerms[6] = {};
    bool bRead = ReadEquationBlock(anFlags, anTerms);
    // ReadAnswerEnd stands first so it runs even when the block failed and the line is still taken
    // in.
    bRead = ReadAnswerEnd() && bRead;
    ShowLinkIdle();
    if (!bRead)
        return NotRead("equation of " + CurChannelName());
    CChannelRecord& record = m_system.CurRecord();
    // Byte 0: bits 0 to 4 are the record flags, bits 5 to 7 the A terms' NOTs. A value of 0x22
    // sets m_bOutput and the first A term's NOT.
    int nFlags0 = anFlags[0];
    record.m_bEquationNot = Bit(nFlags0, 0);
    record.m_bOutput = Bit(nFlags0, 1);
    record.m_bPowerUpOn = Bit(nFlags0, 2);
    record.m_bMomentaryLatch = Bit(nFlags0, 3);
    record.m_bGroupNotA = Bit(nFlags0, 4);
    int nFlags1 = anFlags[1];
    record.m_bGroupNotB = Bit(nFlags1, 4);
    // Only the two low bits give the type. With 0x37 the type is 3, bit 2 is ignored, bit 4 sets
    // GroupNotB and bit 5 the first B term's NOT.
    m_system.SetCurEquationType(static_cast<short>(nFlags1 & 3));
    int nFlags2 = anFlags[2];
    for (int i = 0; i < 3; ++i) {
        record.m_abTermNotA[i] = Bit(nFlags0, 5 + i);
        record.m_abTermNotB[i] = Bit(nFlags1, 5 + i);
        // Byte 2: bits 0 to 2 are the A terms' flags, bits 3 to 5 the B terms'.
        record.m_abTermPrA[i] = Bit(nFlags2, i);
        record.m_abTermPrB[i] = Bit(nFlags2, 3 + i);
        short nTermA = anTerms[i];
        short nTermB = anTerms[3 + i];
        // A term that is not a channel index becomes -1, no term.
        record.m_anTermA[i] = CSystem::IsValidIndex(nTermA) ? nTermA : short(-1);
        record.m_anTermB[i] = CSystem::IsValidIndex(nTermB) ? nTermB : short(-1);
    }
    return true;
}

std::string CControllerProtocol::EquationFrame(CSystem& system) {
    const CChannelRecord& record = system.CurRecord();
    // Packs each flag at the bit ReadEquation takes it from.
    int nFlags0 = BitIf(record.m_bEquationNot, 0) | BitIf(record.m_bOutput, 1) |
                  BitIf(record.m_bPowerUpOn, 2) | BitIf(record.m_bMomentaryLatch, 3) |
                  BitIf(record.m_bGroupNotA, 4);
    int nFlags1 = system.GetCurEquationType() | BitIf(record.m_bGroupNotB, 4);
    int nFlags2 = 0;
    for (int i = 0; i < 3; ++i) {
        nFlags0 |= BitIf(record.m_abTermNotA[i], 5 + i);
        nFlags1 |= BitIf(record.m_abTermNotB[i], 5 + i);
        nFlags2 |= BitIf(record.m_abTermPrA[i], i) | BitIf(record.m_abTermPrB[i], 3 + i);
    }
    // After the three-digit index come three flag bytes of two digits each and six terms of three
    // digits each, then the two fixed bytes.
    return Format(":B%03X%02X%02X%02X%03X%03X%03X%03X%03X%03X%02X%02X\r",
                  Low16(system.GetCurIndex()), Low16(nFlags0), Low16(nFlags1), Low16(nFlags2),
                  Low12(record.m_anTermA[0]), Low12(record.m_anTermA[1]),
                  Low12(record.m_anTermA[2]), Low12(record.m_anTermB[0]),
                  Low12(record.m_anTermB[1]), Low12(record.m_anTermB[2]), 0x33u, 0x00u);
}

bool CControllerProtocol::SendEquation() { return AckFrame(EquationFrame(m_system)); }

bool CControllerProtocol::ReadSleepEnabled() {
    Exchange(":XE\r", true);
    std::optional<bool> bit = ReadBit();
    ShowLinkIdle();
    if (!bit)
        return NotRead("sleep mode enabled");
    m_system.SetSleepEnabled(*bit);
    return true;
}

bool CControllerProtocol::ReadSleepWakeUp() {
    std::optional<short> value = HexFrame(":XW\r", true);
    ShowLinkIdle();
    if (!value)
        return NotRead("sleep mode wake-up interval");
    m_system.SetSleepWakeUp(*value);
    return true;
}

bool CControllerProtocol::ReadSleepInactivity() {
    std::optional<short> value = HexFrame(":XI\r", true);
    ShowLinkIdle();
    if (!value)
        return NotRead("sleep mode inactivity interval");
    m_system.SetSleepInactivity(*value);
    return true;
}

bool CControllerProtocol::SendSleepEnabled() {
    // Sent without flushing first.
    return AckFrame(m_system.GetSleepEnabled() ? ":X1\r" : ":X0\r", false);
}

bool CControllerProtocol::SendSleepWakeUp() {
    // Noted before the send, so the technician is told even when the frame then fails.
    NoteNearest(CountRangeText::SleepWakeUpSent(m_system));
    return AckFrame(
        Format(":XW%02X\r", Low16(CTimerCount::NearestCount(m_system.GetSleepWakeUp()))));
}

bool CControllerProtocol::SendSleepInactivity() {
    NoteNearest(CountRangeText::SleepInactivitySent(m_system));
    return AckFrame(
        Format(":XI%02X\r", Low16(CTimerCount::NearestCount(m_system.GetSleepInactivity()))));
}

bool CControllerProtocol::SendHiSpeedInput(short nPair) {
    return AckFrame(Format(":HI%02X%02X\r", Low16(nPair), Low8(m_system.GetHiSpeedInput(nPair))));
}

bool CControllerProtocol::SendHiSpeedOutput(short nPair) {
    return AckFrame(Format(":HO%02X%02X\r", Low16(nPair), Low8(m_system.GetHiSpeedOutput(nPair))));
}

// Only a Blue loop channel can be one side of a pair; anything else read
// back is stored as no channel.
std::optional<short> CControllerProtocol::ReadHiSpeedChannel(const std::string& strFrame) {
    Exchange(strFrame, true);
    std::optional<short> value = ReadHexByteOrNone();
    // A malformed line gives no value; only a value that was read can become -1 below.
    if (!ReadAnswerEnd())
        value.reset();
    ShowLinkIdle();
    // A well-formed channel that is not high speed capable is stored as no channel rather than
    // refused.
    if (value && !CSystem::IsHighSpeedCapable(*value))
        value = -1;
    return value;
}

bool CControllerProtocol::ReadHiSpeedInput(short nPair) {
    std::optional<short> value = ReadHiSpeedChannel(Format(":HI%02X\r", Low16(nPair)));
    if (!value)
        return NotRead(Format("high speed pair %d input", nPair + 1));
    m_system.SetHiSpeedInput(nPair, *value);
    return true;
}

bool CControllerProtocol::ReadHiSpeedOutput(short nPair) {
    std::optional<short> value = ReadHiSpeedChannel(Format(":HO%02X\r", Low16(nPair)));
    if (!value)
        return NotRead(Format("high speed pair %d output", nPair + 1));
    m_system.SetHiSpeedOutput(nPair, *value);
    return true;
}

// The count fields hold 0 to 254; a value beyond them travels as the
// nearest count, and the technician is told.
bool CControllerProtocol::SendTimerReload(short nTimer) {
    NoteNearest(CountRangeText::TimerReloadSent(m_system, nTimer));
    return AckFrame(
        Format(":TR%02X%02X\r", Low16(nTimer), Low16(m_system.GetTimerReloadCount(nTimer))));
}

bool CControllerProtocol::SendTimerCurrent(short nTimer) {
    NoteNearest(CountRangeText::TimerCurrentSent(m_system, nTimer));
    // Sent with LineEndFrame, not AckFrame, so the current count's result is true whatever the
    // answer.
    return LineEndFrame(
        Format(":T%02X%02X\r", Low16(nTimer), Low16(m_system.GetTimerCurrentCount(nTimer))));
}

std::optional<short> CControllerProtocol::ReadTimerReload(short nTimer) {
    // The value is returned to the caller, not stored here.
    return HexFrame(Format(":TR%02X\r", Low16(nTimer)), true);
}

std::optional<short> CControllerProtocol::ReadTimerCurrent(short nTimer) {
    return HexFrame(Format(":T%02X\r", Low16(nTimer)), true);
}

std::string CControllerProtocol::FrameLabel(const std::string& strLabel) {
    // Cut to the field first, then control characters replaced: "AB\tC" travels as "AB C".
    std::string strText = strLabel.substr(0, CSystem::kLabelLength);
    std::replace_if(strText.begin(), strText.end(), CodePage::IsControlCharacter, ' ');
    return strText;
}

bool CControllerProtocol::SendChannelLabel() {
    return AckFrame(Format(":L%03X", Low16(m_system.GetCurIndex())) +
                    FrameLabel(m_system.GetCurChannelLabel()) + kCr);
}

bool CControllerProtocol::SendModuleLabel(short nModule, short nLoop) {
    // Slot number: loop 1, module 2 is slot kModulesPerLoop + 2.
    int nSlot = nLoop * CSystem::kModulesPerLoop + nModule;
    return AckFrame(Format(":O%02X", Low16(nSlot)) +
                    FrameLabel(m_system.GetModuleLabel(nModule, nLoop)) + kCr);
}

bool CControllerProtocol::SendSysLabel(short nLabel) {
    return AckFrame(Format(":U%02X", Low16(nLabel)) + FrameLabel(m_system.GetSysLabel(nLabel)) +
                    kCr);
}

// The controller's refusal, a control character or more characters than
// the field holds cannot be a label it keeps: the answer was damaged.
bool CControllerProtocol::IsLabelAnswer(const std::string& strText) {
    // The refusal text is checked first, so "ERROR" as an answer is never taken for a label.
    return strText != kRefusedAnswer && strText.size() <= CSystem::kLabelLength &&
           !CodePage::HasControlCharacter(strText);
}

// A system label is stored trimmed, so its length counts without the spaces
// around it.
bool CControllerProtocol::ReadLabelAnswer(std::string& strLabel, const std::string& strField,
                                          bool bTrimmed) {
    // A port that closed mid-line ends the read without a trace.
    if (!ReadLine(strLabel))
        return false;
    // Only the check uses the trimmed text; strLabel keeps what arrived.
    if (!IsLabelAnswer(bTrimmed ? Trimmed(strLabel) : strLabel))
        return NotRead(strField);
    return true;
}

bool CControllerProtocol::ReadChannelLabel() {
    Exchange(Format(":K%03X\r", Low16(m_system.GetCurIndex())), false);
    std::string strLine;
    bool bRead = ReadLabelAnswer(strLine, "label of " + CurChannelName(), false);
    // Stored only after the check passed; a refused label leaves the old one.
    if (bRead)
        m_system.SetCurChannelLabel(strLine);
    ShowLinkIdle();
    return bRead;
}

bool CControllerProtocol::ReadModuleLabel(short nModule, short nLoop) {
    int nSlot = nLoop * CSystem::kModulesPerLoop + nModule;
    // Read with :Q where SendModuleLabel writes with :O; the slot number is built the same way.
    Exchange(Format(":Q%02X\r", Low16(nSlot)), false);
    std::string strLine;
    bool bRead = ReadLabelAnswer(strLine,
                                 "label of " + CSystem::GetLoopName(nLoop) + " module " +
                                     CSystem::ModuleLetter(nModule),
                                 false);
    if (bRead)
        m_system.SetModuleLabel(nModule, nLoop, strLine);
    ShowLinkIdle();
    return bRead;
}

bool CControllerProtocol::ReadSysLabel(short nLabel) {
    Exchange(Format(":V%02X\r", Low16(nLabel)), false);
    bool bRead = ReadSysLabelAnswer(nLabel);
    ShowLinkIdle();
    return bRead;
}

bool CControllerProtocol::ReadSysLabelAnswer(short nLabel) {
    std::string strLine;
    bool bRead = ReadLabelAnswer(strLine, Format("system label %d", nLabel), true);
    // SetSysLabel receives the line as read; only the check above used the trimmed text.
    if (bRead)
        m_system.SetSysLabel(nLabel, strLine);
    return bRead;
}
