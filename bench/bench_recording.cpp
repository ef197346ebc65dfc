// What recording costs and what its files cost to read. Prints:
// - the processor time the recorder adds to each decoded status line, and
//   the share of a core that makes while six loops report at the full rate
//   of the 9600-baud line (a 44-character line every 46 ms);
// - for a one-hour recording of six whole loops with 100,000 changes: the
//   time Corvel's reader takes to open it, its memory per change, and the
//   time `sigrok-cli -I vcd -i REC.vcd -o REC.sr` takes, when installed.

#include "BenchSupport.h"

#include "diagnostics/LoopReports.h"
#include "diagnostics/Recorder.h"
#include "diagnostics/RecordingSink.h"
#include "diagnostics/VcdReader.h"
#include "diagnostics/VcdWriter.h"
#include "link/ControllerProtocol.h"
#include "model/System.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kLinesPerSecond = 9600.0 / 11.0 / 40.0;
constexpr int kLines = 60000;

std::string StatusLine(int nLoop, std::mt19937& random) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string strLine = ">L" + std::string(1, kHex[nLoop]);
    for (int n = 0; n < 40; ++n)
        strLine += random() % 16 == 0 ? kHex[random() % 16] : '0';
    return strLine + "\r\n";
}

// Processor seconds for decoding the lines, with or without a recorder.
double DecodeSeconds(bool bRecord, const std::vector<std::string>& astrLines,
                     const std::string& strPath) {
    CBenchShell shell(EBoxAnswer::Ok);
    CSystem system(shell, CSystem::CScratch{}, std::filesystem::temp_directory_path().string());
    CControllerProtocol comm(system, shell);
    comm.SetPortOpen(true);
    CLoopReports reports({});
    CRecorder recorder(system, comm, reports);
    Clock::time_point now{};
    recorder.SetClock([&now] { return now; });
    CFileSink sink;
    if (bRecord && (!sink.Open(strPath) ||
                    !recorder.Start({true, true, true, true, true, true}, sink, "BENCH.DVX", "")))
        std::exit(1);
    const double fStart = CpuSeconds(RUSAGE_SELF);
    for (const std::string& strLine : astrLines) {
        now += std::chrono::microseconds(static_cast<long>(1e6 / kLinesPerSecond));
        comm.OnReceive(strLine);
        recorder.Tick();
    }
    recorder.Stop();
    return CpuSeconds(RUSAGE_SELF) - fStart;
}

// One hour of six loops, 960 channels, with 100,000 changes spread over it.
void WriteHour(const std::string& strPath) {
    CRecording rec;
    for (short nLoop = 0; nLoop < 6; ++nLoop)
        for (short nChannel = 0; nChannel < 160; ++nChannel)
            rec.AddLane({ELaneKind::Channel, nLoop, nChannel,
                         "Loop" + std::to_string(nLoop) + " " + std::to_string(nChannel), ""});
    CFileSink sink;
    CVcdWriter writer(sink);
    if (!sink.Open(strPath) || !writer.Begin(rec, CSystem::kVersionText))
        std::exit(1);
    std::mt19937 random(7);
    std::vector<ERecordedState> aStates(960, ERecordedState::Off);
    for (int n = 0; n < 960; ++n)
        writer.Change(n, 0, ERecordedState::Off);
    for (std::uint32_t n = 960; n < 100000; ++n) {
        const int nLane = static_cast<int>(random() % 960);
        aStates[nLane] =
            aStates[nLane] == ERecordedState::On ? ERecordedState::Off : ERecordedState::On;
        writer.Change(nLane, n * 36, aStates[nLane]);
    }
    if (!writer.Finish(3600000, {}))
        std::exit(1);
}

} // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() / "corvel-bench-recording";
    std::filesystem::create_directories(folder);
    std::mt19937 random(1);
    std::vector<std::string> astrLines;
    for (int n = 0; n < kLines; ++n)
        astrLines.push_back(StatusLine(n % 6, random));
    const std::string strRecording = (folder / "lines.vcd").string();
    const double fPlain = DecodeSeconds(false, astrLines, strRecording);
    const double fRecorded = DecodeSeconds(true, astrLines, strRecording);
    const double fExtraPerLine = (fRecorded - fPlain) / kLines;
    std::printf("status lines decoded: %d (six loops)\n", kLines);
    std::printf("decoding alone: %.2f us a line\n", fPlain / kLines * 1e6);
    std::printf("recording adds: %.2f us a line\n", fExtraPerLine * 1e6);
    std::printf("at the line's full rate (%.1f lines/s): %.3f%% of a core\n", kLinesPerSecond,
                fExtraPerLine * kLinesPerSecond * 100);

    const std::string strHour = (folder / "hour.vcd").string();
    WriteHour(strHour);
    const auto start = Clock::now();
    CRecording rec;
    CVcdReader reader;
    if (!reader.ReadFile(strHour, rec)) {
        std::printf("reading failed: %s\n", reader.Error().c_str());
        return 1;
    }
    const double fOpen = std::chrono::duration<double>(Clock::now() - start).count();
    std::size_t nBytes = 0;
    for (int nLane = 0; nLane < rec.LaneCount(); ++nLane)
        nBytes += rec.Changes(nLane).capacity() * sizeof(CRecordedChange);
    std::printf("one hour, 960 wires, %zu changes, file %.1f MB\n", rec.ChangeCount(),
                static_cast<double>(std::filesystem::file_size(strHour)) / 1e6);
    std::printf("opening it: %.3f s, %.1f bytes a change\n", fOpen,
                static_cast<double>(nBytes) / static_cast<double>(rec.ChangeCount()));
    const std::string strSigrok =
        "sigrok-cli -I vcd -i " + strHour + " -o " + (folder / "hour.sr").string() + " 2>/dev/null";
    if (std::system("command -v sigrok-cli >/dev/null") != 0) {
        std::printf("sigrok-cli: not installed\n");
        return 0;
    }
    const auto sigrokStart = Clock::now();
    const int nStatus = std::system(strSigrok.c_str());
    std::printf("sigrok-cli -I vcd -i REC.vcd -o REC.sr: %.2f s (status %d)\n",
                std::chrono::duration<double>(Clock::now() - sigrokStart).count(), nStatus);
    std::filesystem::remove_all(folder);
    return 0;
}
