#pragma once

#include "diagnostics/Recording.h"
#include "diagnostics/VcdWriter.h"
#include "link/LinkObserver.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CControllerProtocol;
class CLoopReports;
class CRecordingSink;
class CSystem;

// Records the loops' status lines as they are decoded: every channel of
// each recorded loop becomes a lane that keeps its changes, Corvel's own
// forcing and Boolean processor frames become marker lanes, and a loop not
// heard (port closed, link paused, reports off, silent) is unknown until
// its next line. The recording goes to its file as it grows. It holds the
// recorded loops' reports through the shared users count for as long as it
// records, and asks for them again when the port opens afresh.
class CRecorder : private CLinkObserver {
public:
    using Clock = std::chrono::steady_clock;
    using CLoops = std::array<bool, 6>;
    static constexpr int kLoops = 6;
    // A loop silent this long, and for four of its report intervals, is
    // taken as not heard.
    static constexpr std::chrono::milliseconds kSilence{1000};
    static constexpr std::chrono::milliseconds kFlushEvery{1000};

    CRecorder(const CSystem& system, CControllerProtocol& comm, CLoopReports& reports);
    ~CRecorder() override;
    CRecorder(const CRecorder&) = delete;
    CRecorder& operator=(const CRecorder&) = delete;

    // The loops to record by default: every loop that has an equation, and
    // the Timer Done and Running loops where their channels are terms.
    static CLoops DefaultLoops(const CSystem& system);

    void SetClock(std::function<Clock::time_point()> fnNow) { m_fnNow = std::move(fnNow); }
    // Starts a new recording of the loops into the sink, naming the system
    // it was made with; false when the file's header cannot be written. The
    // sink must outlive the recording.
    bool Start(const CLoops& abLoops, CRecordingSink& sink, const std::string& strSystemFile,
               const std::string& strSystemSha256);
    // Call often (a few times a second): finds loops gone silent, asks for
    // reports again after the port reopened, brings the header's measured
    // report intervals up to date, lets the last states last until now (so
    // a chart following the present moves while nothing changes) and writes
    // the changes to the file at least once a second.
    void Tick();
    // Stamps the end, writes the measured report intervals and gives the
    // loops' reports back; false when the file could not be finished.
    bool Stop();

    bool IsRecording() const { return m_bRecording; }
    const CRecording& Recording() const { return m_recording; }
    std::uint32_t NowMs() const;
    // Set when the file could not be written and the recording stopped.
    const std::string& Failure() const { return m_strFailure; }
    long Lines(short nLoop) const { return IsLoop(nLoop) ? m_loops[nLoop].nLines : 0; }
    std::size_t Changes(short nLoop) const { return IsLoop(nLoop) ? m_loops[nLoop].nChanges : 0; }
    // The mean time between two lines of a loop while it was heard; 0
    // before two lines came.
    std::uint32_t ReportIntervalMs(short nLoop) const;
    std::array<std::uint32_t, kLoops> ReportIntervals() const;

    static std::string DiskFullText(const std::string& strClock);

private:
    struct CLoopState {
        bool bRecorded = false;
        bool bHeard = false;
        Clock::time_point lastLine{};
        long nLines = 0;
        std::size_t nChanges = 0;
        // Intervals between lines while heard, for the mean.
        std::uint64_t nIntervalSumMs = 0;
        long nIntervals = 0;
        bool bAskAgain = false;
        int nFirstLane = -1;
        int nUnheardLane = -1;
        int nForcingLane = -1;
        // Channels (within the loop) forced from Corvel: -1 none, else the
        // state they were forced to.
        std::array<signed char, 160> anForced{};
    };
    static bool IsLoop(short nLoop) { return nLoop >= 0 && nLoop < kLoops; }

    void AddLanes();
    void Change(int nLane, std::uint32_t nTimeMs, ERecordedState eState);
    void Unheard(short nLoop, std::uint32_t nTimeMs);
    void ForgetForcing(std::uint32_t nTimeMs);
    void UpdateForcing(short nLoop, std::uint32_t nTimeMs);
    void FlushIfDue();
    void Fail();

    // The link, as it tells.
    void OnStatusLine(short nLoop) override;
    void OnChannelForced(short nIndex, bool bOn) override;
    void OnProcessorSwitched(bool bOn) override;
    void OnLoopMonitorSwitched(short nLoop, bool bOn) override;
    void OnLinkPaused(bool bPaused) override;
    void OnPortOpenChanged(bool bOpen) override;

    const CSystem& m_system;
    CControllerProtocol& m_comm;
    CLoopReports& m_reports;
    std::function<Clock::time_point()> m_fnNow = [] { return Clock::now(); };
    CRecording m_recording;
    std::unique_ptr<CVcdWriter> m_pWriter;
    std::array<CLoopState, kLoops> m_loops{};
    int m_nProcessorLane = -1;
    Clock::time_point m_start{};
    Clock::time_point m_lastFlush{};
    std::uint32_t m_nLatestMs = 0;
    bool m_bRecording = false;
    std::string m_strFailure;
};
