/*
 * Turns the link's status lines and events into the lanes of a recording, and streams each change
 * to a VCD writer. Start clears the last run, adds the lanes and writes the header. Only after
 * that does it observe the link and acquire the loops' reports; Stop releases both and finishes
 * the file. Every lane update goes through Change, which keeps times from going backwards and
 * drops repeats. Tick, called from outside, marks silent loops unheard, asks again for reports
 * after a reopened port, and flushes at most once per kFlushEvery, stopping the recording if a
 * flush fails.
 */
#include "diagnostics/Recorder.h"

#include "diagnostics/LoopReports.h"
#include "diagnostics/RecordingTime.h"
#include "link/ControllerProtocol.h"
#include "model/ChannelNames.h"
#include "model/LogicGraph.h"
#include "model/System.h"

#include <algorithm>

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// These are the loop numbers DefaultLoops treats as the timer done and running loops, apart from
// the equation loops.
constexpr short kTmrDone = 4, kTmrRun = 5;
// This count of report intervals, together with kSilence, decides how long a loop may stay silent
// before Tick marks it unheard.
constexpr int kSilentIntervals = 4;

} // namespace

CRecorder::CRecorder(const CSystem& system, CControllerProtocol& comm, CLoopReports& reports)
    : m_system(system), m_comm(comm), m_reports(reports) {}

CRecorder::~CRecorder() {
    if (m_bRecording)
        Stop();
}

CRecorder::CLoops CRecorder::DefaultLoops(const CSystem& system) {
    const CLogicGraph graph(system);
    CLoops abLoops{};
    for (short nIndex = 0; nIndex < CSystem::kChannels; ++nIndex) {
        const short nLoop = CSystem::LoopOf(nIndex);
        if (CSystem::IsEquationLoop(nLoop) && graph.HasEquation(nIndex))
            abLoops[nLoop] = true;
        // A timer loop is recorded as soon as any of its channels has users in the graph.
        if ((nLoop == kTmrDone || nLoop == kTmrRun) && !graph.Users(nIndex).empty())
            abLoops[nLoop] = true;
    }
    return abLoops;
}

std::string CRecorder::DiskFullText(const std::string& strClock) {
    return "The recording could not be written (is the disk full?) and stopped at " + strClock +
           ". The file holds everything recorded until then.";
}

// Milliseconds since Start by the injectable clock, clamped into 0..UINT32_MAX, so a clock reading
// before m_start gives 0 and a very long run does not wrap.
std::uint32_t CRecorder::NowMs() const {
    const auto nMs = duration_cast<milliseconds>(m_fnNow() - m_start).count();
    return static_cast<std::uint32_t>(std::clamp<long long>(nMs, 0, UINT32_MAX));
}

bool CRecorder::Start(const CLoops& abLoops, CRecordingSink& sink, const std::string& strSystemFile,
                      const std::string& strSystemSha256) {
    if (m_bRecording)
        Stop();
    // Everything from a previous run is cleared, so lanes, counts and the failure text start
    // afresh.
    m_recording = CRecording();
    m_loops = {};
    m_strFailure.clear();
    m_nLatestMs = 0;
    for (short nLoop = 0; nLoop < kLoops; ++nLoop)
        m_loops[nLoop].bRecorded = abLoops[nLoop];
    CRecordingHeader& header = m_recording.Header();
    header.tStart = std::chrono::system_clock::now();
    header.strSystemFile = strSystemFile;
    header.strSystemSha256 = strSystemSha256;
    // The same clock reading is the zero of every lane time and the start of the first flush
    // period.
    m_start = m_lastFlush = m_fnNow();
    AddLanes();
    m_pWriter = std::make_unique<CVcdWriter>(sink);
    // The writer's header is written from the lanes, so AddLanes must run first. If the header
    // fails, nothing is observed or acquired and the recorder stays off.
    if (!m_pWriter->Begin(m_recording, CSystem::kVersionText)) {
        m_pWriter.reset();
        return false;
    }
    m_bRecording = true;
    // The recorder observes the link and acquires reports only once the file is open, so no event
    // arrives before the lanes exist.
    m_comm.AddObserver(this);
    for (short nLoop = 0; nLoop < kLoops; ++nLoop)
        if (m_loops[nLoop].bRecorded)
            m_reports.Acquire(nLoop);
    return true;
}

// The lanes every recording has, in the order of the file's scopes: each
// loop's channels, its forcing and its not-heard marker, then the
// processor.
void CRecorder::AddLanes() {
    for (short nLoop = 0; nLoop < kLoops; ++nLoop) {
        CLoopState& loop = m_loops[nLoop];
        if (!loop.bRecorded)
            continue;
        // -1 in anForced means the channel is not forced.
        loop.anForced.fill(-1);
        const std::string strLoop = CSystem::GetLoopShortName(nLoop);
        for (short nChannel = 0; nChannel < CSystem::kChannelsPerLoop; ++nChannel) {
            // A loop's channel lanes are added one after another, so a channel's lane is
            // nFirstLane + nChannel, which OnStatusLine and UpdateForcing rely on.
            const short nIndex = static_cast<short>(nLoop * CSystem::kChannelsPerLoop + nChannel);
            const short nModule = CSystem::ModuleOf(nIndex);
            const short nInModule = CSystem::ChannelOf(nIndex);
            CRecordedLane lane{ELaneKind::Channel, nLoop, nChannel, ChannelNames::Channel(nIndex),
                               ""};
            if (m_system.IsChannelLabelCustom(nModule, nInModule, nLoop))
                lane.strLabel = m_system.GetChannelLabel(nModule, nInModule, nLoop);
            const int nLane = m_recording.AddLane(std::move(lane));
            if (nChannel == 0)
                loop.nFirstLane = nLane;
        }
        loop.nForcingLane =
            m_recording.AddLane({ELaneKind::Forcing, nLoop, -1, strLoop + " forced", ""});
        loop.nUnheardLane =
            m_recording.AddLane({ELaneKind::LoopUnheard, nLoop, -1, strLoop + " not heard", ""});
        // Each recorded loop starts unforced and not heard at time 0; its channel lanes get no
        // change until the loop's first line.
        m_recording.Append(loop.nForcingLane, 0, ERecordedState::Off);
        m_recording.Append(loop.nUnheardLane, 0, ERecordedState::On);
    }
    m_nProcessorLane = m_recording.AddLane({ELaneKind::ProcessorOff, -1, -1, "Processor off", ""});
    m_recording.Append(m_nProcessorLane, 0, ERecordedState::Off);
}

void CRecorder::Change(int nLane, std::uint32_t nTimeMs, ERecordedState eState) {
    // A time earlier than the latest change is raised to it, so the file's changes stay in time
    // order. For example, a missed-line time of 800 ms from Tick, after a change at 900 ms, is
    // written at 900 ms.
    nTimeMs = std::max(nTimeMs, m_nLatestMs);
    // A lane already in this state gets nothing, so the writer sees only real changes; a lane with
    // no changes yet always takes its first state.
    if (!m_recording.Changes(nLane).empty() && m_recording.LastState(nLane) == eState)
        return;
    // Only a real append moves m_nLatestMs, which Tick, Stop and Fail use as the time of the last
    // change.
    m_nLatestMs = nTimeMs;
    m_recording.Append(nLane, nTimeMs, eState);
    if (m_pWriter)
        m_pWriter->Change(nLane, nTimeMs, eState);
}

void CRecorder::OnStatusLine(short nLoop) {
    if (!IsLoop(nLoop) || !m_loops[nLoop].bRecorded)
        return;
    CLoopState& loop = m_loops[nLoop];
    const Clock::time_point now = m_fnNow();
    const std::uint32_t nTimeMs = NowMs();
    // A gap is summed only when the loop was already heard, so the silence before a loop comes
    // back never counts as a report interval.
    if (loop.bHeard) {
        loop.nIntervalSumMs +=
            static_cast<std::uint64_t>(duration_cast<milliseconds>(now - loop.lastLine).count());
        ++loop.nIntervals;
    }
    loop.bHeard = true;
    loop.lastLine = now;
    ++loop.nLines;
    for (short nChannel = 0; nChannel < CSystem::kChannelsPerLoop; ++nChannel) {
        const short nIndex = static_cast<short>(nLoop * CSystem::kChannelsPerLoop + nChannel);
        const bool bOn = m_system.GetChannelStateAt(CSystem::ModuleOf(nIndex),
                                                    CSystem::ChannelOf(nIndex), nLoop) != 0;
        const int nLane = loop.nFirstLane + nChannel;
        const ERecordedState eState = bOn ? ERecordedState::On : ERecordedState::Off;
        // Checked here as well as in Change, so that nChanges counts only real changes.
        if (m_recording.LastState(nLane) != eState) {
            Change(nLane, nTimeMs, eState);
            ++loop.nChanges;
        }
    }
    // A line clears the not-heard marker; forcing is then checked against the states just stored.
    Change(loop.nUnheardLane, nTimeMs, ERecordedState::Off);
    UpdateForcing(nLoop, nTimeMs);
    FlushIfDue();
}

// A forced state holds until the loop's report shows the channel in the
// other state: the controller's own logic has taken it back.
void CRecorder::UpdateForcing(short nLoop, std::uint32_t nTimeMs) {
    CLoopState& loop = m_loops[nLoop];
    bool bAny = false;
    for (short nChannel = 0; nChannel < CSystem::kChannelsPerLoop; ++nChannel) {
        signed char& nForced = loop.anForced[nChannel];
        if (nForced < 0)
            continue;
        const ERecordedState eState = m_recording.LastState(loop.nFirstLane + nChannel);
        // For example, a channel forced on (1) that the line now shows Off has been taken back by
        // the controller, so its mark is cleared.
        if (eState != (nForced ? ERecordedState::On : ERecordedState::Off))
            nForced = -1;
        bAny = bAny || nForced >= 0;
    }
    // The loop's forcing marker stays on while any channel in the loop is still marked.
    Change(loop.nForcingLane, nTimeMs, bAny ? ERecordedState::On : ERecordedState::Off);
}

void CRecorder::OnChannelForced(short nIndex, bool bOn) {
    const short nLoop = CSystem::LoopOf(nIndex);
    if (!CSystem::IsValidIndex(nIndex) || !m_loops[nLoop].bRecorded)
        return;
    CLoopState& loop = m_loops[nLoop];
    // The forced state is kept by channel within the loop, so UpdateForcing can compare it with
    // the loop's next lines.
    loop.anForced[nIndex % CSystem::kChannelsPerLoop] = bOn ? 1 : 0;
    Change(loop.nForcingLane, NowMs(), ERecordedState::On);
}

void CRecorder::OnProcessorSwitched(bool bOn) {
    // The lane records the processor being off, so switching it on writes Off.
    Change(m_nProcessorLane, NowMs(), bOn ? ERecordedState::Off : ERecordedState::On);
}

void CRecorder::OnLoopMonitorSwitched(short nLoop, bool bOn) {
    if (!bOn && IsLoop(nLoop) && m_loops[nLoop].bRecorded)
        Unheard(nLoop, NowMs());
}

void CRecorder::OnLinkPaused(bool bPaused) {
    if (!bPaused)
        return;
    for (short nLoop = 0; nLoop < kLoops; ++nLoop)
        if (m_loops[nLoop].bRecorded)
            Unheard(nLoop, NowMs());
}

// What was forced or switched off belongs to the link that has gone.
void CRecorder::OnPortOpenChanged(bool bOpen) {
    const std::uint32_t nTimeMs = NowMs();
    for (short nLoop = 0; nLoop < kLoops; ++nLoop) {
        if (!m_loops[nLoop].bRecorded)
            continue;
        // A reopened port only flags the loops to be asked again on the next Tick; a closed port
        // makes every recorded loop unheard and then drops all forcing.
        if (bOpen)
            m_loops[nLoop].bAskAgain = true;
        else
            Unheard(nLoop, nTimeMs);
    }
    if (!bOpen)
        ForgetForcing(nTimeMs);
}

void CRecorder::ForgetForcing(std::uint32_t nTimeMs) {
    for (CLoopState& loop : m_loops) {
        if (!loop.bRecorded)
            continue;
        loop.anForced.fill(-1);
        Change(loop.nForcingLane, nTimeMs, ERecordedState::Off);
    }
    // The processor marker also returns to Off once the link has gone.
    Change(m_nProcessorLane, nTimeMs, ERecordedState::Off);
}

void CRecorder::Unheard(short nLoop, std::uint32_t nTimeMs) {
    CLoopState& loop = m_loops[nLoop];
    // A loop already unheard is left alone, so repeated events write nothing more.
    if (!loop.bHeard)
        return;
    loop.bHeard = false;
    Change(loop.nUnheardLane, nTimeMs, ERecordedState::On);
    // The channels stay Unknown until the loop's next line sets them again.
    for (short nChannel = 0; nChannel < CSystem::kChannelsPerLoop; ++nChannel)
        Change(loop.nFirstLane + nChannel, nTimeMs, ERecordedState::Unknown);
}

void CRecorder::Tick() {
    if (!m_bRecording)
        return;
    const Clock::time_point now = m_fnNow();
    for (short nLoop = 0; nLoop < kLoops; ++nLoop) {
        CLoopState& loop = m_loops[nLoop];
        if (loop.bAskAgain && m_comm.GetPortOpen()) {
            loop.bAskAgain = false;
            m_reports.AskAgain(nLoop);
        }
        const milliseconds interval(ReportIntervalMs(nLoop));
        // For example, with a 300 ms interval the silence is max(1000, 1200) = 1200 ms; before two
        // lines the interval is 0 and kSilence alone applies.
        const milliseconds silence = std::max<milliseconds>(kSilence, kSilentIntervals * interval);
        if (loop.bRecorded && loop.bHeard && now - loop.lastLine > silence) {
            // The loop is marked unheard from when its next line was due, lastLine + interval,
            // rather than from now, with negative values taken as 0.
            const auto nMissedMs = duration_cast<milliseconds>(loop.lastLine + interval - m_start);
            Unheard(nLoop, static_cast<std::uint32_t>(std::max<long long>(nMissedMs.count(), 0)));
        }
    }
    m_recording.Header().anReportIntervalMs = ReportIntervals();
    // The end moves to now even when nothing changed, so the last states extend to the present.
    m_recording.SetEnd(std::max(NowMs(), m_nLatestMs));
    FlushIfDue();
}

void CRecorder::FlushIfDue() {
    const Clock::time_point now = m_fnNow();
    // The writer is flushed at most once per kFlushEvery by the injected clock, and never after
    // Stop has dropped it.
    if (!m_pWriter || now - m_lastFlush < kFlushEvery)
        return;
    m_lastFlush = now;
    // A failed flush keeps a message with the clock time of the last change and then stops the
    // recording.
    if (!m_pWriter->Flush())
        Fail();
}

// The file cannot take more: the recording ends where the file does.
void CRecorder::Fail() {
    m_strFailure = DiskFullText(RecordingTime::ClockText(m_recording.Header(), m_nLatestMs));
    Stop();
}

bool CRecorder::Stop() {
    if (!m_bRecording)
        return false;
    // The flag is cleared first, so a second Stop returns false at once.
    m_bRecording = false;
    m_comm.RemoveObserver(this);
    for (short nLoop = 0; nLoop < kLoops; ++nLoop)
        if (m_loops[nLoop].bRecorded)
            m_reports.Release(nLoop);
    const std::uint32_t nEndMs = std::max(NowMs(), m_nLatestMs);
    m_recording.Header().anReportIntervalMs = ReportIntervals();
    m_recording.SetEnd(nEndMs);
    // Without a writer, Stop returns false.
    const bool bFinished = m_pWriter && m_pWriter->Finish(nEndMs, ReportIntervals());
    m_pWriter.reset();
    return bFinished;
}

std::uint32_t CRecorder::ReportIntervalMs(short nLoop) const {
    // This is the mean of the summed gaps: for example, two intervals summing 600 ms give 300. It
    // is 0 for an invalid loop or before the second line.
    if (!IsLoop(nLoop) || m_loops[nLoop].nIntervals == 0)
        return 0;
    return static_cast<std::uint32_t>(m_loops[nLoop].nIntervalSumMs /
                                      static_cast<std::uint64_t>(m_loops[nLoop].nIntervals));
}

std::array<std::uint32_t, CRecorder::kLoops> CRecorder::ReportIntervals() const {
    std::array<std::uint32_t, kLoops> anIntervals{};
    for (short nLoop = 0; nLoop < kLoops; ++nLoop)
        anIntervals[nLoop] = ReportIntervalMs(nLoop);
    return anIntervals;
}
