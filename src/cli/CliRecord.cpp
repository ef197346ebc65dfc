/*
 * Implements record and why. Record checks the duration and loop options, then reads or creates
 * the system and opens the output sink and the controller link. It starts a CRecorder on the
 * chosen loops and runs a Qt event loop in which a 100 ms timer ticks the recorder until the time
 * is up, a signal arrives, recording stops or the link closes. It then stops the recorder and
 * prints a summary. Why reads a system and a recording, parses the channel and the instant, and
 * prints ExplainAt's explanation. Bad options return kExitUsage, file problems kExitFile and link
 * problems kExitController.
 */
#include "cli/CliRecord.h"

#include "cli/CliLink.h"
#include "cli/CliOffline.h"
#include "cli/CliProgress.h"
#include "cli/CliShell.h"
#include "cli/CliStopSignals.h"
#include "diagnostics/LoopReports.h"
#include "diagnostics/RecordedFacts.h"
#include "diagnostics/Recorder.h"
#include "diagnostics/RecordingSink.h"
#include "diagnostics/RecordingTime.h"
#include "diagnostics/SystemDigest.h"
#include "diagnostics/VcdReader.h"
#include "model/ChannelNames.h"
#include "model/LogicGraph.h"
#include "model/System.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kTickMs = 100;
// 4,000,000 s is about 46.3 days, which stays under that reach.
constexpr long kMaxDurationSeconds = 4000000; // the recording's times reach 49 days

// Commas are inserted from the right: 1234567 gives "1,234,567". Inserting at lower positions
// leaves the earlier ones valid, and a number of 3 digits or fewer gets none.
std::string Thousands(std::size_t nValue) {
    std::string strText = std::to_string(nValue);
    for (int n = static_cast<int>(strText.size()) - 3; n > 0; n -= 3)
        strText.insert(static_cast<std::size_t>(n), ",");
    return strText;
}

} // namespace

std::optional<long> CCliRecord::ParseDuration(const std::string& strText) {
    // At most 9 characters are allowed, so the digits fit a long before scaling.
    if (strText.empty() || strText.size() > 9)
        return std::nullopt;
    long nFactor = 1;
    std::string strNumber = strText;
    switch (strText.back()) {
    case 'h':
        nFactor = 3600;
        break;
    case 'm':
        nFactor = 60;
        break;
    case 's':
        break;
    default:
        // With no unit letter, a space is added so that pop_back removes it and leaves the whole
        // text as the number, in seconds.
        strNumber += ' ';
    }
    strNumber.pop_back();
    // Rejects a bare unit ("h") and anything that is not plain digits, such as "1.5m" or "-3".
    if (strNumber.empty() || strNumber.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const long nSeconds = std::stol(strNumber) * nFactor;
    // "10m" gives 600. "0" is rejected, as is anything above the maximum.
    if (nSeconds < 1 || nSeconds > kMaxDurationSeconds)
        return std::nullopt;
    return nSeconds;
}

std::optional<std::array<bool, 6>> CCliRecord::ParseLoops(const std::string& strText) {
    std::array<bool, 6> abLoops{};
    std::size_t nAt = 0;
    // The loop runs while nAt <= size, so an empty text or a trailing comma yields an empty item,
    // which is rejected.
    while (nAt <= strText.size()) {
        const std::size_t nComma = std::min(strText.find(',', nAt), strText.size());
        const std::string strLoop = strText.substr(nAt, nComma - nAt);
        // Each item must be one digit from 0 to 5 that has not been seen yet, so "1,1" and "6" are
        // rejected.
        if (strLoop.size() != 1 || strLoop[0] < '0' || strLoop[0] > '5' ||
            abLoops[strLoop[0] - '0'])
            return std::nullopt;
        abLoops[strLoop[0] - '0'] = true;
        // After the last item nComma equals the size, so nAt passes the end and the loop stops.
        nAt = nComma + 1;
    }
    return abLoops;
}

int CCliRecord::Record() {
    std::optional<long> nDuration;
    // An empty --duration leaves no value, which means recording has no time limit.
    if (!m_request.strDuration.empty() && !(nDuration = ParseDuration(m_request.strDuration))) {
        m_shell.Error("--duration needs a time such as 90, 90s, 10m or 8h");
        return kExitUsage;
    }
    // Without a system file, all six loops are recorded unless --loops says otherwise.
    std::optional<std::array<bool, 6>> abLoops =
        std::array<bool, 6>{true, true, true, true, true, true};
    if (!m_request.strLoops.empty() && !(abLoops = ParseLoops(m_request.strLoops))) {
        m_shell.Error("--loops needs loop numbers from 0 to 5, each once, such as 0,1,2");
        return kExitUsage;
    }
    std::unique_ptr<CSystem> pSystem =
        m_request.strSystem.empty() ? m_files.NewSystem() : m_files.ReadSystem(m_request.strSystem);
    if (!pSystem)
        return kExitFile;
    std::string strSha;
    // Only a system read from a file gets a hash, and its default loops replace the all-six
    // default when --loops was not given.
    if (!m_request.strSystem.empty()) {
        strSha = SystemSha256(*pSystem);
        if (m_request.strLoops.empty())
            abLoops = CRecorder::DefaultLoops(*pSystem);
    }
    const std::string& strOut = m_request.astrFiles[0];
    CFileSink sink;
    if (!sink.Open(strOut)) {
        // errno from the failed open is what gets reported.
        m_files.WriteFailed(strOut, std::error_code(errno, std::generic_category()));
        return kExitFile;
    }

    CCliLink link(*pSystem, m_shell, m_request, m_progress.Shown(),
                  m_fnErrorSource ? m_fnErrorSource() : nullptr);
    if (!link.Open())
        return kExitController;
    CLoopReports::CActions actions;
    // The reports send loop-monitor commands and read status-line counts through the link's
    // protocol object.
    actions.fnMonitor = [&link](short nLoop, bool bOn) { link.Comm().SendLoopMonitor(nLoop, bOn); };
    actions.fnLinesReceived = [&link](short nLoop) {
        return link.Comm().StatusLinesReceived(nLoop);
    };
    CLoopReports reports(std::move(actions));
    CRecorder recorder(*pSystem, link.Comm(), reports);
    const std::string strSystemName =
        std::filesystem::path(m_request.strSystem).filename().string();
    // Only the file name of the system path goes into the recording, and it is empty when there is
    // no system file.
    if (!recorder.Start(*abLoops, sink, strSystemName, strSha)) {
        m_files.WriteFailed(strOut, std::error_code(errno, std::generic_category()));
        return kExitFile;
    }
    RecordUntilDone(recorder, link, nDuration);
    // A failure the recorder found ends the run as a file error, before Stop is called.
    if (!recorder.Failure().empty()) {
        m_shell.Error(recorder.Failure());
        return kExitFile;
    }
    // The link leaves idle for Stop, as it does around each tick.
    link.SetIdle(false);
    const bool bFinished = recorder.Stop();
    PrintSummary(recorder);
    // A link problem takes precedence over a recording that did not finish.
    if (link.ReportProblem())
        return kExitController;
    if (!bFinished) {
        m_files.WriteFailed(strOut);
        return kExitFile;
    }
    return kExitOk;
}

void CCliRecord::RecordUntilDone(CRecorder& recorder, CCliLink& link,
                                 std::optional<long> nDurationSeconds) {
    // A value of -1 stands for no time limit.
    const long long nDurationMs = nDurationSeconds ? *nDurationSeconds * 1000LL : -1;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    // SIGINT and SIGTERM end the recording instead of the program.
    CCliStopSignals stop([&loop] { loop.quit(); });
    QTimer tick;
    // On each tick the recorder works with the link out of idle and then returns it to idle. The
    // loop quits once the time is due, the recorder has stopped or the link has closed.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        link.SetIdle(false);
        recorder.Tick();
        link.SetIdle(true);
        const bool bDue = nDurationMs >= 0 && elapsed.elapsed() >= nDurationMs;
        if (bDue || !recorder.IsRecording() || !link.IsOpen())
            loop.quit();
    });
    // The link stays idle between ticks.
    link.SetIdle(true);
    tick.start(kTickMs);
    loop.exec();
}

void CCliRecord::PrintSummary(const CRecorder& recorder) const {
    const CRecording& rec = recorder.Recording();
    long nLines = 0;
    // Status lines are summed over every loop for the headline.
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop)
        nLines += recorder.Lines(nLoop);
    m_out << "Recorded " << RecordingTime::SinceStartText(rec.EndMs()) << " from "
          << RecordingTime::ClockText(rec.Header(), 0) << " to " << m_request.astrFiles[0] << ": "
          << Thousands(static_cast<std::size_t>(nLines)) << " status lines, "
          << Thousands(rec.ChangeCount()) << " changes\n";
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop) {
        // A loop gets a line only when the recording has a LoopUnheard lane for it.
        if (rec.LaneOf(ELaneKind::LoopUnheard, nLoop, short{-1}) == CRecording::kNoLane)
            continue;
        const std::uint32_t nInterval = recorder.ReportIntervalMs(nLoop);
        m_out << CSystem::GetLoopName(nLoop) << ": " << Thousands(recorder.Lines(nLoop))
              << " lines, " << Thousands(recorder.Changes(nLoop)) << " changes, "
              << (nInterval ? "a line every " + std::to_string(nInterval) + " ms"
                            : std::string("no report interval measured"))
              << "\n";
    }
}

int CCliRecord::Why() {
    // The files are, in order, the system, the recording and the channel.
    const std::string& strRecording = m_request.astrFiles[1];
    const std::string& strChannel = m_request.astrFiles[2];
    short nIndex = -1;
    // The channel is checked before any file is read, so a bad channel is a usage error even when
    // the files are missing.
    if (!ChannelNames::ParseChannel(strChannel, nIndex)) {
        m_shell.Error("\"" + strChannel + "\" is not a channel such as \"Blue A3\"");
        return kExitUsage;
    }
    auto pSystem = m_files.ReadSystem(m_request.astrFiles[0]);
    if (!pSystem)
        return kExitFile;
    CRecording recording;
    CVcdReader reader;
    if (!reader.ReadFile(strRecording, recording)) {
        m_shell.Error(strRecording + " is not a recording Corvel can read: " + reader.Error());
        return kExitFile;
    }
    const auto nAt = RecordingTime::ParseInstant(m_request.strAt, recording.Header());
    if (!nAt) {
        m_shell.Error("--at needs seconds from the start (75.5) or a clock time (12:03:14.250)");
        return kExitUsage;
    }
    // An instant past the recording's end is refused, while exactly the end is accepted.
    if (*nAt > recording.EndMs()) {
        m_shell.Error("the recording ends at " +
                      RecordingTime::ClockText(recording.Header(), recording.EndMs()) + " (" +
                      RecordingTime::SinceStartText(recording.EndMs()) + " from its start)");
        return kExitUsage;
    }
    // The note and the hash mismatch are only printed; the explanation is still produced.
    if (!recording.Header().strNote.empty())
        m_shell.Error("note: the recording was " + recording.Header().strNote);
    if (recording.Header().strSystemSha256 != SystemSha256(*pSystem))
        m_shell.Error("warning: the recording was made with another system than " +
                      m_request.astrFiles[0]);
    const CLogicGraph graph(*pSystem);
    m_out << ExplainAt(*pSystem, graph, recording, *nAt, nIndex) << "\n";
    return kExitOk;
}
